// SPDX-License-Identifier: GPL-3.0-or-later
// The texts made from the option table: --help (and so the manual page) and
// the bash completion, so neither can name an option the parser lacks.
#include <algorithm>

#include "CommandLine.h"

#ifndef KESTRUNE_VERSION
#define KESTRUNE_VERSION "unknown"
#endif

namespace kestrune {

std::string VersionText() {
  return "kestrune-qr " KESTRUNE_VERSION
         "\n"
         "Copyright (C) the Kestrune authors.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageText() {
  std::string text =
      "Usage: kestrune-qr [OPTION]... [TEXT]\n"
      "  or:  kestrune-qr --batch [OPTION]... [-r FILE]\n"
      "Encode TEXT (standard input when it is missing) as a QR code; with --batch,\n"
      "each line of the input as a code of its own.\n"
      "\n"
      "Options:\n";
  constexpr std::size_t kHelpColumn = 28;
  auto line = [&](std::string names, std::string_view help) {
    names = "  " + names;
    if (names.size() + 2 > kHelpColumn) {
      text += names + "\n";
      names.clear();
    }
    for (std::size_t at = 0; at <= help.size();) {
      const std::size_t end = std::min(help.find('\n', at), help.size());
      names.resize(kHelpColumn, ' ');
      text += names;
      text.append(help.substr(at, end - at));
      text += "\n";
      names.clear();
      at = end + 1;
    }
  };
  for (const OptionEntry& o : Options()) {
    const std::string value = o.value.empty() ? "" : "=" + std::string(o.value);
    std::string names = o.shortName != '\0' ? std::string("-") + o.shortName + ", " : "    ";
    line(names + "--" + std::string(o.longName) + value, o.help);
    if (!o.alias.empty()) {
      line("    --" + std::string(o.alias) + value, "the same as --" + std::string(o.longName));
    }
  }
  text +=
      "\n"
      "UTF8 draws two module rows per line with light modules as blocks, so the code\n"
      "scans on a terminal with light text on a dark background.  Standard input is\n"
      "taken as it is, a final newline included.  A conversion asked for with\n"
      "--encoding that would replace input (malformed UTF-8, characters code page 936\n"
      "lacks) fails and says how much and where, unless --lossy allows it.\n"
      "\n"
      "Exit status: 0 done, 1 no input, the text does not fit (or a file could not be\n"
      "read or written; with --batch: a line did not make its code), 2 wrong usage.\n";
  return text;
}

std::string BashCompletion() {
  std::string valueCases, fileNames, freeValues, names;
  for (const OptionEntry& o : Options()) {
    std::string forms;
    if (o.shortName != '\0') forms = std::string("-") + o.shortName;
    for (std::string_view n : {o.longName, o.alias}) {
      if (n.empty()) continue;
      forms += (forms.empty() ? "--" : " | --") + std::string(n);
      names += " --" + std::string(n) + (o.value.empty() ? "" : "=");
    }
    if (o.shortName != '\0') names += std::string(" -") + o.shortName;
    if (o.value.empty()) continue;
    if (o.words == "FILE") {
      fileNames += (fileNames.empty() ? "" : " | ") + forms;
    } else if (o.words.empty()) {
      freeValues += (freeValues.empty() ? "" : " | ") + forms;
    } else {
      valueCases += "    " + forms + ")\n      COMPREPLY=($(compgen -W '" + std::string(o.words) +
                    "' -- \"$cur\"))\n      return\n      ;;\n";
    }
  }
  return "# SPDX-License-Identifier: GPL-3.0-or-later\n"
         "# bash completion for kestrune-qr, made from the program's table of\n"
         "# options: the options, the values they take, and file names.\n"
         "\n"
         "_kestrune_qr() {\n"
         "  local cur prev words cword split\n"
         "  _init_completion -s || return\n"
         "\n"
         "  case $prev in\n" +
         valueCases + "    " + fileNames +
         ")\n"
         "      _filedir\n"
         "      return\n"
         "      ;;\n"
         "    " +
         freeValues +
         ")\n"
         "      return\n"
         "      ;;\n"
         "  esac\n"
         "  $split && return\n"
         "\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W '" +
         names.substr(1) +
         "' -- \"$cur\"))\n"
         "    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace 2>/dev/null\n"
         "  fi\n"
         "} && complete -F _kestrune_qr kestrune-qr\n";
}

}  // namespace kestrune
