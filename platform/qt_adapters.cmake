# The Qt side of the platform: the control model, the picture display and the
# real dialogs, clipboard, beep and program folder.  Included from this
# folder's CMakeLists.txt, so paths are taken from this file's own folder.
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
  ${_platform}/controls/TextBox.cpp
  ${_platform}/controls/Timer.cpp
  ${_platform}/controls/Twips.cpp
  ${_platform}/picture/PictureImage.cpp
  ${_platform}/picture/PictureView.cpp
  ${_platform}/qt/QtAppFolder.cpp
  ${_platform}/qt/QtBeeper.cpp
  ${_platform}/qt/QtClipboard.cpp
  ${_platform}/qt/QtDialogs.cpp
  ${_platform}/qt/QtPlatform.cpp
)
target_include_directories(kestrune_platform PUBLIC
  ${_platform} ${_platform}/controls ${_platform}/picture ${_platform}/qt)
# The encoder's picture type is the one thing taken from qr/.
target_link_libraries(kestrune_platform PUBLIC Qt6::Widgets kestrune_qr kestrune_textcodec)
# The one X11 call Qt does not make for us (KeepAbove).
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(kestrune_platform PRIVATE PkgConfig::XCB)
# None of these classes declares signals or slots.
set_target_properties(kestrune_platform PROPERTIES AUTOMOC OFF)

if(KESTRUNE_TESTS)
  # Fakes of the platform, reading a QR symbol off the screen, and the
  # main() of every window test.
  add_library(kestrune_platform_fakes STATIC
    ${_platform}/tests/support/FakeAppFolder.cpp
    ${_platform}/tests/support/FakeDialogs.cpp
    ${_platform}/tests/support/ImageRead.cpp
  )
  target_include_directories(kestrune_platform_fakes PUBLIC ${_platform}/tests/support)
  target_link_libraries(kestrune_platform_fakes PUBLIC
    kestrune_platform kestrune_qr_testsupport GTest::gtest)
  set_target_properties(kestrune_platform_fakes PROPERTIES AUTOMOC OFF)

  add_library(kestrune_gui_test_main STATIC ${_platform}/tests/support/GuiTestMain.cpp)
  target_link_libraries(kestrune_gui_test_main PUBLIC kestrune_platform GTest::gtest)
  set_target_properties(kestrune_gui_test_main PROPERTIES AUTOMOC OFF)

  add_executable(platform_tests
    ${_platform}/tests/ControlsTest.cpp
    ${_platform}/tests/FormTest.cpp
    ${_platform}/tests/PictureViewTest.cpp
    ${_platform}/tests/QtDialogsTest.cpp
  )
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(platform_tests PRIVATE Qt6::Test
    kestrune_platform kestrune_platform_fakes kestrune_gui_test_main)
  set_target_properties(platform_tests PROPERTIES AUTOMOC OFF)
  gtest_discover_tests(platform_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "gui")
endif()
