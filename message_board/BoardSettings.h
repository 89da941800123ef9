// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's connection settings: BoardDataSource, BoardCatalog,
// BoardUserId and BoardDriver in the settings file, BoardPassword in the
// password store (never in the file, never on screen), and the one dialog
// that sets them.  Lives for the whole run, so a password that had to be
// kept in memory is asked once per run and the user is told so once.

#include <optional>

#include "BoardAccess.h"
#include "Dialogs.h"
#include "PasswordStore.h"
#include "Settings.h"

namespace kestrune {

// Setting names, as kestrune.conf (and the password store) spell them.
inline constexpr char16_t kBoardDataSourceKey[] = u"BoardDataSource";
inline constexpr char16_t kBoardCatalogKey[] = u"BoardCatalog";
inline constexpr char16_t kBoardUserIdKey[] = u"BoardUserId";
inline constexpr char16_t kBoardDriverKey[] = u"BoardDriver";
inline constexpr char16_t kBoardPasswordKey[] = u"BoardPassword";

class BoardSettings {
 public:
  // The services must outlive this object.
  BoardSettings(Settings& settings, PasswordStore& passwords, Dialogs& dialogs);

  // Where the board lives, or nullopt when the data source, the catalog,
  // the user or the password is not set.  The driver defaults to "FreeTDS".
  std::optional<BoardLocation> Location();

  // True when the data source, the catalog and the user are set, whether or
  // not a password is.
  bool HasServer();

  // Asks for the password alone, masked, and stores it; `refused` says
  // first that the server refused the user name or password.  True when
  // the user gave one (Cancel or an empty answer: false, nothing stored).
  bool AskPassword(bool refused = false);

  // The dialog "留言簿设置", preset with the stored values (the password
  // field masked and empty: left empty, the stored password stays).
  // The four settings are saved in one write.  When that fails, a message
  // names the file and the reason and the dialog comes back with what was
  // typed (the password, stored already, empty); the values are in use for
  // this run either way.  Returns true when the user pressed OK at least
  // once.
  bool Edit();

 private:
  Settings& settings_;
  PasswordStore& passwords_;
  Dialogs& dialogs_;
  void StorePassword(const QString& password);

  bool toldInMemory_ = false;
};

}  // namespace kestrune
