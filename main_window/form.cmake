# Form1 over the list logic, and its tests.  Included from this folder's
# CMakeLists.txt, so paths are taken from this file's own folder.
set(_form1 ${CMAKE_CURRENT_LIST_DIR})

add_library(kestrune_mainwindow STATIC
  ${_form1}/DialogListPrompts.cpp
  ${_form1}/DockCornerStrip.cpp
  ${_form1}/Form1Design.cpp
  ${_form1}/Form1.cpp
)
target_include_directories(kestrune_mainwindow PUBLIC ${_form1})
target_link_libraries(kestrune_mainwindow PUBLIC kestrune_worklist kestrune_qrwindow kestrune_platform)
set_target_properties(kestrune_mainwindow PROPERTIES AUTOMOC OFF)

if(KESTRUNE_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(form1_tests
    ${_form1}/tests/Form1Test.cpp
    ${_form1}/tests/HandOffTest.cpp
    ${_form1}/tests/Form1FitTest.cpp
    ${_form1}/tests/Form1RealInputTest.cpp
    ${_form1}/tests/UnloadUnderDialogTest.cpp
  )
  target_link_libraries(form1_tests PRIVATE
    kestrune_mainwindow kestrune_platform_fakes kestrune_gui_test_main Qt6::Test)
  set_target_properties(form1_tests PROPERTIES AUTOMOC OFF)
  gtest_discover_tests(form1_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "gui")
endif()
