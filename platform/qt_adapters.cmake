# The Qt side of the platform: the control model and the picture display
# (kestrune_platform, which every window links), and the real dialogs,
# clipboard, beep and program folder (kestrune_qt_adapters, which only the
# program and their own tests link).  Included from this folder's
# CMakeLists.txt, so paths are taken from this file's own folder.
set(_platform ${CMAKE_CURRENT_LIST_DIR})

add_library(kestrune_platform STATIC
  ${_platform}/controls/CheckBox.cpp
  ${_platform}/controls/ComboBox.cpp
  ${_platform}/controls/CommandButton.cpp
  ${_platform}/controls/Control.cpp
  ${_platform}/controls/Fonts.cpp
  ${_platform}/controls/Form.cpp
  ${_platform}/controls/FormWindow.cpp
  ${_platform}/controls/ImageBox.cpp
  ${_platform}/controls/KeepAbove.cpp
  ${_platform}/controls/KeyCodes.cpp
  ${_platform}/controls/Label.cpp
  ${_platform}/controls/LineControl.cpp
  ${_platform}/controls/ModalScope.cpp
  ${_platform}/controls/QtTexts.cpp
  ${_platform}/controls/TextBox.cpp
  ${_platform}/controls/Timer.cpp
  ${_platform}/controls/Twips.cpp
  ${_platform}/picture/PictureImage.cpp
  ${_platform}/picture/PictureView.cpp
)
target_include_directories(kestrune_platform PUBLIC ${_platform}/controls ${_platform}/picture)
target_link_libraries(kestrune_platform PUBLIC kestrune_platform_api Qt6::Widgets kestrune_textcodec)
# The one X11 call Qt does not make for us (KeepAbove).
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(kestrune_platform PRIVATE PkgConfig::XCB)

add_library(kestrune_qt_adapters STATIC
  ${_platform}/qt/QtAppFolder.cpp
  ${_platform}/qt/QtBeeper.cpp
  ${_platform}/qt/QtClipboard.cpp
  ${_platform}/qt/QtDialogs.cpp
)
target_include_directories(kestrune_qt_adapters PUBLIC ${_platform}/qt)
target_link_libraries(kestrune_qt_adapters PUBLIC kestrune_platform)
