# SPDX-License-Identifier: GPL-3.0-or-later
# A program's manual page, made at build time by help2man from the
# program's own --help and --version and one include file of further
# sections, and installed in section 1.  Without help2man there is no page.
include(GNUInstallDirs)
find_program(KESTRUNE_HELP2MAN help2man)
if(NOT KESTRUNE_HELP2MAN)
  message(WARNING "help2man not found: no manual pages (scripts/install-deps installs it)")
endif()

set(KESTRUNE_MAN_PAGE_TABLES ${CMAKE_CURRENT_LIST_DIR}/ManPageTables.cmake)

function(kestrune_man_page target summary include_file)
  if(NOT KESTRUNE_HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
            ${KESTRUNE_HELP2MAN} --no-info --no-discard-stderr --section=1
            --name=${summary} --include=${include_file} --output=${page}
            $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -P ${KESTRUNE_MAN_PAGE_TABLES}
    DEPENDS ${target} ${include_file} ${KESTRUNE_MAN_PAGE_TABLES}
    COMMENT "Manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
