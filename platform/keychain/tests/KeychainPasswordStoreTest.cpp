// SPDX-License-Identifier: GPL-3.0-or-later
// The password store against a real Secret Service: a private session bus
// and gnome-keyring-daemon, started here with a fresh home of the test's
// own; and without any Secret Service, where the secret lives in memory.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "KeychainPasswordStore.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

const QString kKey = u"BoardPassword"_s;
const QString kSecret = u"Zq7;pw}=秘密-0815"_s;
constexpr char kChildFlag[] = "--store-and-read";

// In the child: stores the secret, then reads it back through a fresh
// store, as the next run would.  Returns the exit code.
int StoreAndRead() {
  {
    KeychainPasswordStore store(u"kestrune-test"_s);
    if (store.Read(kKey)) return 3;
    if (store.Write(kKey, kSecret) != PasswordStore::Where::SecretService) return 4;
  }
  KeychainPasswordStore store(u"kestrune-test"_s);
  return store.Read(kKey) == kSecret ? 0 : 5;
}

// True when some file under `folder` holds `secret` as UTF-8 or UTF-16.
bool FoundInFiles(const QString& folder, const QString& secret) {
  const QByteArray utf8 = secret.toUtf8();
  const QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
  QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    if (bytes.contains(utf8) || bytes.contains(utf16)) return true;
  }
  return false;
}

class KeychainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    for (const char* name : {"config", "data", "cache", "runtime"}) {
      QDir(home.path()).mkpath(QString::fromLatin1(name));
    }
    QFile::setPermissions(home.filePath(u"runtime"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(u"runtime"_s).toUtf8());
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
  }

  void TearDown() override {
    for (QProcess* process : {&keyring, &bus}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
      process->waitForFinished(5000);
    }
  }

  // Starts a session bus and an unlocked keyring on it; "" on success, else
  // why not.
  QString StartSecretService() {
    bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (!bus.waitForStarted(10000)) return u"dbus-daemon does not start"_s;
    QByteArray address;
    while (!address.contains('\n') && bus.waitForReadyRead(10000)) address += bus.readAll();
    address = address.trimmed();
    if (address.isEmpty()) return u"dbus-daemon gives no address"_s;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.start(u"gnome-keyring-daemon"_s,
                  {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    if (!keyring.waitForStarted(10000)) return u"gnome-keyring-daemon does not start"_s;
    // The unlock password for the fresh login keyring, then end of input.
    keyring.write("keyring-test-password");
    keyring.waitForBytesWritten(5000);
    keyring.closeWriteChannel();
    for (int tries = 0; tries < 100; ++tries) {
      QProcess ask;
      ask.start(u"dbus-send"_s,
                {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
                 u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus.NameHasOwner"_s,
                 u"string:org.freedesktop.secrets"_s});
      ask.waitForFinished(5000);
      if (ask.readAllStandardOutput().contains("boolean true")) return {};
      if (keyring.state() == QProcess::NotRunning) return u"gnome-keyring-daemon ended"_s;
      QThread::msleep(100);
    }
    return u"the Secret Service does not appear on the bus"_s;
  }

  QTemporaryDir home;
  QProcess bus;
  QProcess keyring;
};

// The store's side runs in a child process of its own: when the test stops
// the private bus, a process that used it is ended by GLib (its session bus
// connection exits on close), and the test itself must live on.
TEST_F(KeychainTest, StoresInTheSecretServiceAndInNoFile) {
  if (const QString why = StartSecretService(); !why.isEmpty()) {
    GTEST_SKIP() << "no Secret Service on this machine: " << why.toStdString();
  }
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_FALSE(FoundInFiles(home.path(), kSecret));
}

TEST_F(KeychainTest, WithoutASecretServiceKeepsTheSecretInMemoryOnly) {
  qputenv("DBUS_SESSION_BUS_ADDRESS",
          (u"unix:path="_s + home.filePath(u"runtime/no-bus"_s)).toUtf8());
  {
    KeychainPasswordStore store(u"kestrune-test"_s);
    EXPECT_EQ(store.Read(kKey), std::nullopt);
    EXPECT_EQ(store.Write(kKey, kSecret), PasswordStore::Where::Memory);
    EXPECT_EQ(store.Read(kKey), kSecret);
  }
  EXPECT_EQ(KeychainPasswordStore(u"kestrune-test"_s).Read(kKey), std::nullopt);
  EXPECT_FALSE(FoundInFiles(home.path(), kSecret));
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  if (argc == 2 && qstrcmp(argv[1], kestrune::kChildFlag) == 0) return kestrune::StoreAndRead();
  return RUN_ALL_TESTS();
}
