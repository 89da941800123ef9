// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Poll.h"

namespace kestrune::testing {

using namespace Qt::StringLiterals;

namespace {

constexpr char kTagVariable[] = "KESTRUNE_SESSION_TAG";

// The desktops' screen: a common laptop panel of the office's field staff.
XvfbDisplay::Screen SessionScreen() {
  return XvfbDisplay::Screen{1920, 1200, 96};
}

// Single-quoted for sh.
QString Quoted(const QString& text) {
  QString quoted = text;
  quoted.replace(u"'"_s, u"'\\''"_s);
  return u"'"_s + quoted + u"'"_s;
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
  xcb_connection_t* Get() const { return connection_; }
  xcb_window_t Root() const { return root_; }

  xcb_atom_t Atom(const char* name) const {
    auto* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};

}  // namespace

DesktopSession::DesktopSession(Desktop desktop)
    : desktop_(std::move(desktop)),
      tag_(u"%1-%2-%3"_s.arg(desktop_.name)
               .arg(::getpid())
               .arg(reinterpret_cast<quintptr>(this), 0, 16)),
      display_(SessionScreen()) {}

DesktopSession::~DesktopSession() {
  End();
}

QString DesktopSession::Missing() const {
  for (const QString& program : desktop_.needs) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return program;
  }
  if (desktop_.systemBus && !QFileInfo::exists(u"/usr/lib/python3/dist-packages/dbusmock"_s)) {
    return u"python3-dbusmock"_s;
  }
  return QString();
}

QString DesktopSession::Home() const {
  return root_.filePath(u"home"_s);
}

QString DesktopSession::Logs() const {
  return root_.filePath(u"logs"_s);
}

void DesktopSession::Fail(const QString& why) {
  error_ = desktop_.name + u": "_s + why + u"\n"_s + LogTails();
}

bool DesktopSession::Start(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  if (!root_.isValid()) {
    Fail(u"no folder for the session"_s);
    return false;
  }
  if (const QString missing = Missing(); !missing.isEmpty()) {
    Fail(missing + u" is not installed (scripts/install-deps test installs it)"_s);
    return false;
  }
  if (!display_.Ok()) {
    Fail(u"Xvfb did not start: "_s + display_.Error());
    return false;
  }
  // A home of the session's own, as a new user's: the desktops write their
  // settings there and find none of another run's.
  const QString home = Home();
  for (const char* dir : {".config", ".local/share", ".local/state", ".cache", "run"}) {
    QDir(home).mkpath(QString::fromLatin1(dir));
  }
  QDir().mkpath(Logs());
  const QString runtime = home + u"/run"_s;
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  display_.SetVariable(u"HOME"_s, home);
  display_.SetVariable(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
  display_.SetVariable(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
  display_.SetVariable(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
  display_.SetVariable(u"XDG_STATE_HOME"_s, home + u"/.local/state"_s);
  display_.SetVariable(u"XDG_RUNTIME_DIR"_s, runtime);
  display_.SetVariable(u"XDG_SESSION_TYPE"_s, u"x11"_s);
  display_.SetVariable(u"XDG_CURRENT_DESKTOP"_s, desktop_.currentDesktop);
  display_.SetVariable(u"XDG_SESSION_DESKTOP"_s, desktop_.currentDesktop);
  display_.SetVariable(u"DESKTOP_SESSION"_s, desktop_.name);
  display_.SetVariable(u"NO_AT_BRIDGE"_s, u"1"_s);
  display_.SetVariable(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + runtime + u"/bus"_s);
  display_.SetVariable(u"DBUS_SYSTEM_BUS_ADDRESS"_s,
                       u"unix:path="_s + root_.filePath(u"system_bus"_s));
  display_.SetVariable(QString::fromLatin1(kTagVariable), tag_);
  for (const auto& [name, value] : desktop_.variables) display_.SetVariable(name, value);

  if (!StartBuses(static_cast<int>(deadline.remainingTime()))) return false;
  int number = 0;
  for (const QString& command : desktop_.programs) {
    const QString log =
        Logs() + u"/"_s + desktop_.name + u"-"_s + QString::number(++number) + u".log"_s;
    display_.Start(u"sh"_s, {u"-c"_s, u"exec >>"_s + Quoted(log) + u" 2>&1; "_s + command});
  }
  return WaitForDesktop(static_cast<int>(deadline.remainingTime()));
}

// The session bus, and a system bus with the logind and upower of
// python3-dbusmock, each waited for until it answers.
bool DesktopSession::StartBuses(int timeoutMs) {
  const QString session = Home() + u"/run/bus"_s;
  const QString system = root_.filePath(u"system_bus"_s);
  display_.Start(u"sh"_s, {u"-c"_s, u"exec >>"_s + Quoted(Logs() + u"/session-bus.log"_s) +
                                        u" 2>&1; exec dbus-daemon --session --nofork --address="_s +
                                        Quoted(u"unix:path="_s + session)});
  display_.Start(u"sh"_s,
                 {u"-c"_s, u"exec >>"_s + Quoted(Logs() + u"/system-bus.log"_s) +
                               u" 2>&1; exec dbus-daemon --nofork"
                               u" --config-file=/usr/share/dbus-1/session.conf --address="_s +
                               Quoted(u"unix:path="_s + system)});
  auto answers = [&](const QString& address, const QString& name) {
    return display_
        .Run(u"dbus-send"_s,
             {u"--bus="_s + address, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
              u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus.NameHasOwner"_s,
              u"string:"_s + name},
             5000)
        .contains("boolean true");
  };
  const QDeadlineTimer deadline(timeoutMs);
  if (!PollUntil(
          [&] {
            return answers(u"unix:path="_s + session, u"org.freedesktop.DBus"_s) &&
                   answers(u"unix:path="_s + system, u"org.freedesktop.DBus"_s);
          },
          static_cast<int>(deadline.remainingTime()), 50)) {
    Fail(u"the buses did not answer"_s);
    return false;
  }
  if (!desktop_.systemBus) return true;
  // Debian's own python3, whose dbusmock the package installs.
  for (const char* mock : {"logind", "upower"}) {
    display_.Start(
        u"sh"_s,
        {u"-c"_s, u"exec >>"_s +
                      Quoted(Logs() + u"/"_s + QString::fromLatin1(mock) + u"-mock.log"_s) +
                      u" 2>&1; exec /usr/bin/python3 -m dbusmock --template "_s +
                      QString::fromLatin1(mock) + u" -s"_s});
  }
  if (!PollUntil(
          [&] {
            return answers(u"unix:path="_s + system, u"org.freedesktop.login1"_s) &&
                   answers(u"unix:path="_s + system, u"org.freedesktop.UPower"_s);
          },
          static_cast<int>(deadline.remainingTime()), 100)) {
    Fail(u"logind and upower (python3-dbusmock) did not come on the system bus"_s);
    return false;
  }
  return true;
}

bool DesktopSession::WaitForDesktop(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  if (desktop_.windowManager && !PollUntil(
                                    [&] {
                                      return display_.WindowManagerReady() &&
                                             !display_.Run(u"wmctrl"_s, {u"-m"_s}, 5000).isEmpty();
                                    },
                                    static_cast<int>(deadline.remainingTime()), 100)) {
    Fail(u"no window manager managed the screen ("_s + display_.WindowManagerState() + u")"_s);
    return false;
  }
  if (desktop_.panel && !PollUntil(
                            [&] {
                              const Area area = WorkArea();
                              return area.width > 0 && (area.x > 0 || area.y > 0 ||
                                                        area.width < 1920 || area.height < 1200);
                            },
                            static_cast<int>(deadline.remainingTime()), 100)) {
    Fail(u"no panel took its room of the screen (_NET_WORKAREA is the whole screen)"_s);
    return false;
  }
  return true;
}

QImage DesktopSession::Screenshot() {
  return QImage::fromData(display_.Run(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s}, 15000),
                          "PNG");
}

QImage DesktopSession::WindowImage(const QString& window) {
  return QImage::fromData(display_.Run(u"import"_s, {u"-window"_s, window, u"png:-"_s}, 15000),
                          "PNG");
}

QList<long> DesktopSession::Cardinals(const QString& window, const char* property) {
  QList<long> numbers;
  const Connection connection(display_.Name());
  if (!connection.Ok()) return numbers;
  const xcb_window_t id =
      window.isEmpty() ? connection.Root() : static_cast<xcb_window_t>(window.toULong(nullptr, 0));
  const xcb_atom_t atom = connection.Atom(property);
  if (atom == XCB_ATOM_NONE) return numbers;
  auto* reply = xcb_get_property_reply(
      connection.Get(),
      xcb_get_property(connection.Get(), 0, id, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
  if (reply && reply->format == 32) {
    const auto* values = static_cast<const std::int32_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) numbers.push_back(values[i]);
  }
  std::free(reply);
  return numbers;
}

long DesktopSession::Atom(const char* name) {
  const Connection connection(display_.Name());
  return connection.Ok() ? static_cast<long>(connection.Atom(name)) : 0;
}

QRect DesktopSession::Geometry(const QString& window) {
  const Connection connection(display_.Name());
  if (!connection.Ok()) return QRect();
  const auto id = static_cast<xcb_window_t>(window.toULong(nullptr, 0));
  auto* geometry =
      xcb_get_geometry_reply(connection.Get(), xcb_get_geometry(connection.Get(), id), nullptr);
  auto* origin = xcb_translate_coordinates_reply(
      connection.Get(), xcb_translate_coordinates(connection.Get(), id, connection.Root(), 0, 0),
      nullptr);
  QRect rect;
  if (geometry && origin) {
    rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
  }
  std::free(geometry);
  std::free(origin);
  return rect;
}

DesktopSession::Area DesktopSession::WorkArea() {
  const QList<long> area = Cardinals(QString(), "_NET_WORKAREA");
  const QList<long> current = Cardinals(QString(), "_NET_CURRENT_DESKTOP");
  const qsizetype at = 4 * (current.isEmpty() ? 0 : current[0]);
  if (area.size() < at + 4) return Area{0, 0, 1920, 1200};
  return Area{static_cast<int>(area[at]), static_cast<int>(area[at + 1]),
              static_cast<int>(area[at + 2]), static_cast<int>(area[at + 3])};
}

bool DesktopSession::KeyboardGrabbed() {
  const Connection connection(display_.Name());
  if (!connection.Ok()) return false;
  auto* reply = xcb_grab_keyboard_reply(
      connection.Get(),
      xcb_grab_keyboard(connection.Get(), 0, connection.Root(), XCB_CURRENT_TIME,
                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_keyboard(connection.Get(), XCB_CURRENT_TIME);
    xcb_flush(connection.Get());
  }
  std::free(reply);
  return grabbed;
}

long long DesktopSession::CpuTicks() const {
  long long ticks = 0;
  for (qint64 pid : TaggedProcesses(tag_)) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // The name in parentheses may hold spaces: the fields count from its end.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime, the 14th and 15th fields of the whole line.
    if (fields.size() > 12) ticks += fields[11].toLongLong() + fields[12].toLongLong();
  }
  return ticks;
}

QString DesktopSession::LogTails(int bytesEach) const {
  QString text;
  const QDir logs(Logs());
  for (const QFileInfo& log : logs.entryInfoList({u"*.log"_s}, QDir::Files, QDir::Name)) {
    QFile file(log.filePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) continue;
    file.seek(std::max<qint64>(0, file.size() - bytesEach));
    text +=
        u"--- "_s + log.fileName() + u":\n"_s + QString::fromLocal8Bit(file.readAll()) + u"\n"_s;
  }
  return text;
}

QList<qint64> DesktopSession::TaggedProcesses(const QString& tag) {
  QList<qint64> found;
  const QByteArray entry = QByteArray(kTagVariable) + '=' + tag.toLocal8Bit();
  const QStringList pids = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : pids) {
    bool number = false;
    const qint64 pid = name.toLongLong(&number);
    if (!number || pid == ::getpid()) continue;
    QFile environ(u"/proc/"_s + name + u"/environ"_s);
    if (!environ.open(QIODevice::ReadOnly)) continue;
    // Entries are separated by NULs: the tag must be a whole entry.
    for (const QByteArray& variable : environ.readAll().split('\0')) {
      if (variable == entry) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

void DesktopSession::End() {
  if (ended_) return;
  ended_ = true;
  for (int signal : {SIGTERM, SIGKILL}) {
    const QList<qint64> tagged = TaggedProcesses(tag_);
    if (tagged.isEmpty()) break;
    for (qint64 pid : tagged) ::kill(static_cast<pid_t>(pid), signal);
    // Gone, or a zombie that the parent reaps (its environment is empty).
    PollUntil([&] { return TaggedProcesses(tag_).isEmpty(); }, 3000, 50);
  }
}

}  // namespace kestrune::testing
