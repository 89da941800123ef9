// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbDisplay.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Poll.h"
#include "QtCompat.h"

namespace kestrune::testing {

using namespace Qt::StringLiterals;

namespace {

// Display numbers are tried from a point that differs from process to
// process, so tests started at the same moment seldom try the same one.
constexpr int kFirstNumber = 100;
constexpr int kNumbers = 900;
constexpr int kAttempts = 40;

// Whether the abstract socket an X server on display `number` would listen
// on is free: binding it tells, and the socket goes again at once.  Another
// server there, even one in another root that shares this network
// namespace, would take our clients.
bool AbstractSocketFree(int number) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
  std::memcpy(address.sun_path + 1, path.constData(), static_cast<std::size_t>(path.size()));
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
  ::close(fd);
  return bound;
}

bool NumberFree(int number) {
  const QString n = QString::number(number);
  return !QFileInfo::exists(u"/tmp/.X"_s + n + u"-lock"_s) &&
         !QFileInfo::exists(u"/tmp/.X11-unix/X"_s + n) && AbstractSocketFree(number);
}

// The pid in a server's lock file, or 0.
qint64 LockHolder(int number) {
  QFile lock(u"/tmp/.X"_s + QString::number(number) + u"-lock"_s);
  if (!lock.open(QIODevice::ReadOnly)) return 0;
  return lock.readAll().trimmed().toLongLong();
}

// One X connection for the length of a question.
class Connection {
 public:
  explicit Connection(const QString& name) {
    connection_ = xcb_connect(name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection_) != 0) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~Connection() { xcb_disconnect(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Ok() const { return root_ != 0; }
  xcb_window_t Root() const { return root_; }

  // The process of the server at the other end of the socket, or -1.
  qint64 ServerPid() const {
    if (!Ok()) return -1;
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(xcb_get_file_descriptor(connection_), SOL_SOCKET, SO_PEERCRED, &peer,
                     &length) != 0) {
      return -1;
    }
    return peer.pid;
  }

  xcb_atom_t Atom(const char* name) const {
    auto* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  // The WINDOW property `atom` of `window`, or 0.
  xcb_window_t WindowProperty(xcb_window_t window, xcb_atom_t atom) const {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
      value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return value;
  }

  xcb_window_t SelectionOwner(xcb_atom_t selection) const {
    auto* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : 0;
    std::free(reply);
    return owner;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};

void EndGroup(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  const auto group = static_cast<pid_t>(process.processId());
  ::kill(-group, SIGTERM);
  if (!process.waitForFinished(3000)) {
    ::kill(-group, SIGKILL);
    process.waitForFinished(3000);
  }
}

}  // namespace

XvfbDisplay::XvfbDisplay() : XvfbDisplay(Screen{}) {}

XvfbDisplay::XvfbDisplay(const Screen& screen)
    : home_(std::make_unique<QTemporaryDir>(QDir::temp().filePath(u"kestrune-home-XXXXXX"_s))) {
  if (home_->isValid()) {
    for (const char* dir : {".config", ".local/share", ".cache", ".local/state", ".run"}) {
      QDir(home_->path()).mkpath(QString::fromLatin1(dir));
    }
    QFile::setPermissions(home_->filePath(u".run"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const int offset = static_cast<int>(::getpid() % kNumbers);
  int tried = 0;
  for (int i = 0; i < kNumbers && tried < kAttempts; ++i) {
    const int number = kFirstNumber + (offset + i * 7) % kNumbers;
    if (!NumberFree(number)) continue;
    ++tried;
    if (StartServer(number, screen)) return;
  }
  if (error_.isEmpty()) error_ = u"no free display number"_s;
}

// Starts Xvfb on `number` and waits until it is ready: its lock file names
// it (the lock is taken atomically, so no other server holds the number)
// and a connection gets through to it, the process at the other end of the
// socket being this server (not one that took the abstract socket in
// between).  A server that ends first (the number was taken after all) is
// no error: the caller tries the next number.  -noreset: an X server resets
// when its last client goes, and a program connecting during the reset is
// turned away ("Failed to open the display", "could not connect to
// display"); the check's own connection is such a last client.
bool XvfbDisplay::StartServer(int number, const Screen& screen) {
  const QString name = u":"_s + QString::number(number);
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  server_.start(u"Xvfb"_s,
                {name, u"-screen"_s, u"0"_s,
                 QString::number(screen.width) + u'x' + QString::number(screen.height) + u"x24"_s,
                 u"-dpi"_s, QString::number(screen.dpi), u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
  if (!server_.waitForStarted(10000)) {
    error_ = u"Xvfb did not start: "_s + server_.errorString();
    return false;
  }
  const qint64 pid = server_.processId();
  const bool ready = PollUntil(
      [&] {
        return server_.state() != QProcess::Running ||
               (LockHolder(number) == pid && Connection(name).ServerPid() == pid);
      },
      30000, 20);
  QString failed;
  if (server_.state() != QProcess::Running) {
    failed = u"it ended"_s;
  } else if (!ready) {
    failed = LockHolder(number) != pid
                 ? u"its lock file names process "_s + QString::number(LockHolder(number))
                 : u"no connection reached it within 30 s"_s;
  } else {
    name_ = name;
    error_.clear();
    return true;
  }
  error_ = u"Xvfb "_s + name + u" did not become ready: "_s + failed + u"; "_s +
           QString::fromLocal8Bit(server_.readAllStandardError().right(2000));
  server_.kill();
  server_.waitForFinished(3000);
  return false;
}

bool XvfbDisplay::AddPanel(int x, int y, int width, int height) {
  if (!Ok()) return false;
  if (!panels_) {
    panels_ = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(panels_) != 0) {
      xcb_disconnect(panels_);
      panels_ = nullptr;
      return false;
    }
  }
  auto atom = [this](const char* name) {
    auto* reply = xcb_intern_atom_reply(
        panels_, xcb_intern_atom(panels_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(panels_)).data;
  const xcb_window_t panel = xcb_generate_id(panels_);
  const std::uint32_t values[] = {0x808080};
  xcb_create_window(panels_, XCB_COPY_FROM_PARENT, panel, screen->root,
                    static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
  const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(panels_, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &dock);
  // left, right, top, bottom, then where along its edge each one runs.
  std::uint32_t strut[12] = {};
  const auto last = [](int from, int length) {
    return static_cast<std::uint32_t>(from + length - 1);
  };
  if (width >= height) {
    strut[2] = static_cast<std::uint32_t>(y + height);
    strut[8] = static_cast<std::uint32_t>(x);
    strut[9] = last(x, width);
  } else {
    strut[0] = static_cast<std::uint32_t>(x + width);
    strut[4] = static_cast<std::uint32_t>(y);
    strut[5] = last(y, height);
  }
  xcb_change_property(panels_, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(panels_, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_STRUT"),
                      XCB_ATOM_CARDINAL, 32, 4, strut);
  xcb_map_window(panels_, panel);
  xcb_flush(panels_);
  return true;
}

XvfbDisplay::~XvfbDisplay() {
  if (panels_) xcb_disconnect(panels_);
  // Each program leads a process group of its own, so what it started
  // (a window manager under its D-Bus session) ends with it.
  for (auto& process : started_) EndGroup(*process);
  started_.clear();
  if (server_.state() != QProcess::NotRunning) {
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
      server_.kill();
      server_.waitForFinished(3000);
    }
  }
}

QString XvfbDisplay::Home() const {
  return home_ && home_->isValid() ? home_->path() : QString();
}

QProcessEnvironment XvfbDisplay::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Never the caller's display, nor its credentials for one.
  env.insert(u"DISPLAY"_s, name_);
  env.remove(u"XAUTHORITY"_s);
  env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  env.remove(u"WAYLAND_DISPLAY"_s);
  // Everything here runs on X11; muffin 6 (Debian 13) will not start without
  // being told so ("Unsupported session type").
  env.insert(u"XDG_SESSION_TYPE"_s, u"x11"_s);
  const QString home = Home();
  if (!home.isEmpty()) {
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    env.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
    env.insert(u"XDG_STATE_HOME"_s, home + u"/.local/state"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, home + u"/.run"_s);
  }
  for (const QString& name : extra_.keys()) env.insert(name, extra_.value(name));
  return env;
}

void XvfbDisplay::SetVariable(const QString& name, const QString& value) {
  extra_.insert(name, value);
}

QProcess& XvfbDisplay::Start(const QString& program, const QStringList& arguments) {
  auto started = std::make_unique<qtcompat::ChildModifiedProcess>();
  qtcompat::ChildModifiedProcess& process = *started;
  started_.push_back(std::move(started));
  if (!Ok()) return process;
  process.setProcessEnvironment(Environment());
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setChildProcessModifier([] { ::setsid(); });
  process.start(program, arguments);
  process.waitForStarted(10000);
  return process;
}

QByteArray XvfbDisplay::Run(const QString& program, const QStringList& arguments, int timeoutMs) {
  if (!Ok()) return QByteArray();
  QProcess process;
  process.setProcessEnvironment(Environment());
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(1000);
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

QString XvfbDisplay::WaitForWindow(const QString& pattern, int timeoutMs) {
  QString first;
  PollUntil(
      [&] {
        const QByteArray ids =
            Run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, pattern}, 5000);
        QStringList found;
        for (const QByteArray& id : ids.split('\n')) {
          if (!id.trimmed().isEmpty()) found.push_back(QString::fromLatin1(id.trimmed()));
        }
        first.clear();
        for (const QString& id : found) {
          // A frame holds the window it is titled after: that one is meant.
          // xwininfo names the parent first, then the children.
          const QByteArray tree = Run(u"xwininfo"_s, {u"-children"_s, u"-id"_s, id}, 5000);
          const qsizetype parentAt = tree.indexOf("Parent window id:");
          const QByteArray children =
              parentAt < 0 ? QByteArray() : tree.mid(tree.indexOf('\n', parentAt) + 1);
          const bool frame = std::any_of(found.begin(), found.end(), [&](const QString& other) {
            return other != id &&
                   children.contains(u"0x%1 "_s.arg(other.toULong(), 0, 16).toLatin1());
          });
          if (!frame) {
            first = id;
            break;
          }
        }
        return !first.isEmpty();
      },
      timeoutMs, 100);
  return first;
}

bool XvfbDisplay::WindowManagerReady() {
  return WindowManagerState().isEmpty();
}

// What a window manager has not done yet, or "" once it manages the screen.
QString XvfbDisplay::WindowManagerState() {
  if (!Ok()) return u"no display"_s;
  const Connection connection(name_);
  if (!connection.Ok()) return u"no connection"_s;
  if (connection.SelectionOwner(connection.Atom("WM_S0")) == 0) {
    return u"nobody owns WM_S0"_s;
  }
  const xcb_atom_t check = connection.Atom("_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t child = connection.WindowProperty(connection.Root(), check);
  if (child == 0) return u"the root has no _NET_SUPPORTING_WM_CHECK"_s;
  if (connection.WindowProperty(child, check) != child) {
    return u"the _NET_SUPPORTING_WM_CHECK window does not name itself"_s;
  }
  return QString();
}

bool XvfbDisplay::StartWindowManager(const QString& name, int timeoutMs) {
  if (!Ok()) return false;  // error_ says why already
  if (QStandardPaths::findExecutable(name).isEmpty()) {
    error_ = name + u" is not installed: scripts/install-deps test installs it"_s;
    return false;
  }
  // All but openbox want a D-Bus session of their own; xfwm4 runs with its
  // compositor off.
  QString program = u"dbus-run-session"_s;
  QStringList arguments = {u"--"_s, name, u"--replace"_s};
  if (name == u"openbox"_s) {
    program = name;
    arguments.clear();
  } else if (name == u"mutter"_s) {
    arguments << u"--x11"_s;
  } else if (name == u"xfwm4"_s) {
    arguments << u"--compositor=off"_s;
  } else if (name == u"i3"_s) {
    // A configuration of its own, so that it neither asks for one nor reads
    // the user's; i3 needs no session bus.
    const QString config =
        QDir(extra_.value(u"XDG_CONFIG_HOME"_s, QDir::tempPath())).filePath(u"kestrune-i3.conf"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("# i3 config file (v4)\nfont pango:DejaVu Sans 8\n") < 0) {
      error_ = u"cannot write "_s + config;
      return false;
    }
    file.close();
    program = name;
    arguments = QStringList{u"-c"_s, config};
  } else if (name == u"kwin_x11"_s) {
    // KWin 6 has its shortcuts, Alt+Tab among them, from a daemon of their
    // own that the Plasma desktop starts (KWin 5 from D-Bus).
    arguments =
        QStringList{u"--"_s, u"sh"_s, u"-c"_s,
                    u"for d in /usr/lib/*/libexec/kglobalacceld; do [ -x \"$d\" ] && \"$d\" & done;"
                    u" exec kwin_x11 --replace"_s};
  }
  // Under heavy load a window manager now and then fails to connect to the
  // new display and ends at once; it is started again then, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QProcess& manager = Start(program, arguments);
    // waitForFinished(0) lets QProcess see an end that no event loop here
    // would tell it of.
    const bool ready = PollUntil(
        [&] {
          return manager.waitForFinished(0) || manager.state() != QProcess::Running ||
                 WindowManagerReady();
        },
        timeoutMs, 50);
    if (ready && manager.state() == QProcess::Running) {
      error_.clear();
      return true;
    }
    error_ =
        name +
        (manager.state() == QProcess::Running
             ? u" did not manage the screen within "_s + QString::number(timeoutMs) + u" ms ("_s +
                   WindowManagerState() + u')'
             : u" ended: "_s + manager.errorString() + u", exit code "_s +
                   QString::number(manager.exitCode()) +
                   (manager.exitStatus() == QProcess::CrashExit ? u" (crashed)"_s : u""_s) +
                   u": "_s + QString::fromLocal8Bit(manager.readAllStandardOutput().right(2000)));
    error_ += ServerRunning() ? u" (Xvfb running)"_s : u" (Xvfb gone)"_s;
    // One that runs and never got there is not started a second time.
    if (manager.state() == QProcess::Running || !ServerRunning()) break;
  }
  return false;
}

}  // namespace kestrune::testing
