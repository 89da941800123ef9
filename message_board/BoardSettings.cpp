// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardSettings.h"

#include <vector>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

const QString kDataSource = QString::fromUtf16(kBoardDataSourceKey);
const QString kCatalog = QString::fromUtf16(kBoardCatalogKey);
const QString kUserId = QString::fromUtf16(kBoardUserIdKey);
const QString kDriver = QString::fromUtf16(kBoardDriverKey);
const QString kPassword = QString::fromUtf16(kBoardPasswordKey);
const QString kDefaultDriver = u"FreeTDS"_s;

}  // namespace

BoardSettings::BoardSettings(Settings& settings, PasswordStore& passwords, Dialogs& dialogs)
    : settings_(settings), passwords_(passwords), dialogs_(dialogs) {}

// The password store is read only once source, catalog and user are known to be filled in, so an
// incomplete setup returns without touching it.
std::optional<BoardLocation> BoardSettings::Location() {
  BoardLocation location{settings_.Value(kDataSource).trimmed(),
                         settings_.Value(kCatalog).trimmed(),
                         settings_.Value(kUserId).trimmed(),
                         {},
                         settings_.Value(kDriver, kDefaultDriver).trimmed()};
  if (location.dataSource.isEmpty() || location.catalog.isEmpty() || location.userId.isEmpty()) {
    return std::nullopt;
  }
  // The default passed to Value does not cover a stored driver that consists of blanks, so the
  // empty result is replaced here.
  if (location.driver.isEmpty()) location.driver = kDefaultDriver;
  const std::optional<QString> password = passwords_.Read(kPassword);
  if (!password) return std::nullopt;
  location.password = *password;
  return location;
}

// Makes the same three checks as Location but leaves the password out. When Location gives
// nothing, this tells a missing password from missing server settings.
bool BoardSettings::HasServer() {
  return !settings_.Value(kDataSource).trimmed().isEmpty() &&
         !settings_.Value(kCatalog).trimmed().isEmpty() &&
         !settings_.Value(kUserId).trimmed().isEmpty();
}

bool BoardSettings::AskPassword(bool refused) {
  std::vector<InputField> fields = {{u"密码"_s, QString(), true}};
  const QString why = refused ? u"留言簿服务器拒绝了用户名或密码。"_s : QString();
  if (!dialogs_.InputFields(u"留言簿密码"_s,
                            why + u"请输入留言簿数据库的密码（服务器 "_s +
                                settings_.Value(kDataSource).trimmed() + u"，用户 "_s +
                                settings_.Value(kUserId).trimmed() + u"）"_s,
                            fields) ||
      fields[0].value.isEmpty()) {
    return false;
  }
  StorePassword(fields[0].value);
  return true;
}

void BoardSettings::StorePassword(const QString& password) {
  // The write stands first in the condition, so the password is stored on every call and only the
  // notice is limited to once.
  if (passwords_.Write(kPassword, password) == PasswordStore::Where::Memory && !toldInMemory_) {
    // Set before the message opens, so a password stored while it is showing does not bring up a
    // second one.
    toldInMemory_ = true;
    dialogs_.MsgBox(
        u"桌面的密钥服务没有保存密码（没有密钥服务，或者保存被取消），"
        u"密码只在这次运行中记住；下次启动后要重新输入。"_s,
        MsgBoxButtons::Ok);
  }
}

bool BoardSettings::Edit() {
  std::vector<InputField> fields = {
      {u"服务器"_s, settings_.Value(kDataSource)},
      {u"数据库"_s, settings_.Value(kCatalog)},
      {u"用户名"_s, settings_.Value(kUserId)},
      {u"密码"_s, QString(), true},
      {u"ODBC 驱动"_s, settings_.Value(kDriver, kDefaultDriver)},
  };
  bool answered = false;
  // A failed save keeps the dialog up with what was typed; the values are
  // in use for this run already.
  while (dialogs_.InputFields(u"留言簿设置"_s,
                              u"留言簿数据库的连接（服务器可写 主机、主机,端口 或 主机\\实例）"_s,
                              fields)) {
    answered = true;
    const QString driver = fields[4].value.trimmed();
    const SettingsSave save = settings_.SetValues({
        {kDataSource, fields[0].value.trimmed()},
        {kCatalog, fields[1].value.trimmed()},
        {kUserId, fields[2].value.trimmed()},
        {kDriver, driver.isEmpty() ? kDefaultDriver : driver},
    });
    if (!fields[3].value.isEmpty()) StorePassword(fields[3].value);
    if (save.saved) return true;
    dialogs_.MsgBox(u"留言簿设置没有保存到 "_s + save.file + u"："_s + save.reason +
                        u"。\n这次运行中仍按刚才填写的设置连接；"
                        u"请改正后再按“确定”保存，或按“取消”只在这次运行中使用。"_s,
                    MsgBoxButtons::Ok, {}, MsgBoxIcon::Exclamation);
    fields[3].value.clear();
  }
  return answered;
}

}  // namespace kestrune
