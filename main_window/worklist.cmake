# The work-order list logic (QtCore only) and its tests.  Included from this
# folder's CMakeLists.txt, so paths are taken from this file's own folder.
add_library(kestrune_worklist STATIC ${CMAKE_CURRENT_LIST_DIR}/WorkOrderList.cpp)
target_include_directories(kestrune_worklist PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestrune_worklist PUBLIC Qt6::Core)

if(KESTRUNE_TESTS)
  add_executable(WorkOrderListTest ${CMAKE_CURRENT_LIST_DIR}/tests/WorkOrderListTest.cpp)
  target_link_libraries(WorkOrderListTest PRIVATE kestrune_worklist GTest::gtest_main)
  gtest_discover_tests(WorkOrderListTest)
endif()
