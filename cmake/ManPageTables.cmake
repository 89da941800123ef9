# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPAGE=file.1 -P ManPageTables.cmake
# A page with a table (.TS) names the tbl preprocessor on its first line,
# '\" t, as man(7) has it: man-db guesses tbl, but groff as lintian runs it
# on Debian 13 takes the page's word and otherwise warns.
file(READ "${PAGE}" text)
string(FIND "${text}" "\n.TS" table)
string(FIND "${text}" "'\\\" t" marked)
if(NOT table EQUAL -1 AND NOT marked EQUAL 0)
  file(WRITE "${PAGE}" "'\\\" t\n${text}")
endif()
