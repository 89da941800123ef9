// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateCups.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "Poll.h"

namespace kestrune::testing {

using namespace Qt::StringLiterals;

namespace {

// Builds a CUPS set-up in a temporary folder, starts cupsd on it and adds queues whose jobs end as
// files. The constructor writes the configuration and the backend, then waits for the socket;
// AddQueue runs lpadmin; a job goes through the backend script into `out`, where WaitForJob finds
// it. CUPS_SERVER ties these steps together, since lpadmin and the client library find the
// scheduler through it. ReserveServer has to run before the constructor for the socket to lie at
// the reserved path. A step that fails leaves its reason in error_, and Running() only tests that
// error_ is empty.
const QString kScheduler = u"/usr/sbin/cupsd"_s;
const QString kAdmin = u"/usr/sbin/lpadmin"_s;

// Setting the mode after the write makes it independent of the test's umask, so the scheduler's
// user can read the file.
bool Write(const QString& path, const QByteArray& text, QFile::Permissions mode) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(text);
  file.close();
  return file.setPermissions(mode);
}

constexpr auto kReadable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// With no arguments a backend names its device; with a job it copies the
// document (its sixth argument, or standard input) into the folder named by
// its URI, under a temporary name first so a reader sees only whole files.
const char kBackend[] =
    "#!/bin/sh\n"
    "if [ $# -eq 0 ]; then\n"
    "  echo 'direct kspool \"Unknown\" \"Test spool\"'\n"
    "  exit 0\n"
    "fi\n"
    "out=\"${DEVICE_URI#kspool:}\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out/.job-$1\"; else cat > \"$out/.job-$1\"; fi\n"
    "mv \"$out/.job-$1\" \"$out/job-$1.out\"\n";

// Removed with its folder when the process ends.
QTemporaryDir* reservedDir = nullptr;
QTemporaryDir& ReservedFolder() {
  static QTemporaryDir folder;
  return folder;
}

// A driver description whose only paper is US Letter.
const char kLetterOnlyPpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"LETTER.PPD\"\n"
    "*Manufacturer: \"Test\"\n*Product: \"(Letter Only)\"\n*ModelName: \"Letter Only\"\n"
    "*ShortNickName: \"Letter Only\"\n*NickName: \"Letter Only\"\n"
    "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
    "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: Letter\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*DefaultPaperDimension: Letter\n*PaperDimension Letter/US Letter: \"612 792\"\n";

}  // namespace

// Further calls change nothing, so the path stays the same for the whole process. QTemporaryDir
// opens its folder to the owner alone; 0755 lets other users reach the socket in it.
void PrivateCups::ReserveServer() {
  if (reservedDir) return;
  reservedDir = &ReservedFolder();
  ::chmod(QFile::encodeName(reservedDir->path()).constData(), 0755);
  qputenv("CUPS_SERVER", QFile::encodeName(reservedDir->filePath(u"cups.sock"_s)));
}

bool PrivateCups::Installed() {
  return QFileInfo(kScheduler).isExecutable() && QFileInfo(kAdmin).isExecutable();
}

PrivateCups::PrivateCups() {
  hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
  oldServer_ = qgetenv("CUPS_SERVER");
  if (!Installed()) {
    error_ = u"cupsd or lpadmin is not installed"_s;
    return;
  }
  if (!dir_.isValid()) {
    error_ = u"no temporary folder"_s;
    return;
  }
  const QString root = dir_.path();
  // The scheduler's user (lp) reads the configuration and writes the spool.
  ::chmod(QFile::encodeName(root).constData(), 0755);
  for (const char* sub :
       {"etc", "spool", "cache", "state", "tmp", "log", "lib", "lib/backend", "out"}) {
    QDir().mkpath(root + u'/' + QLatin1String(sub));
  }
  for (const char* sub : {"spool", "cache", "state", "tmp", "out"}) {
    ::chmod(QFile::encodeName(root + u'/' + QLatin1String(sub)).constData(), 01777);
  }
  QFile::link(u"/usr/lib/cups/daemon"_s, root + u"/lib/daemon"_s);
  QFile::link(u"/usr/lib/cups/notifier"_s, root + u"/lib/notifier"_s);
  if (QFileInfo::exists(u"/usr/lib/cups/filter"_s)) {
    QFile::link(u"/usr/lib/cups/filter"_s, root + u"/lib/filter"_s);
  }
  socket_ = reservedDir ? reservedDir->filePath(u"cups.sock"_s) : root + u"/cups.sock"_s;
  QFile::remove(socket_);
  const QByteArray socket = QFile::encodeName(socket_);
  const QByteArray r = QFile::encodeName(root);
  const QByteArray conf = "Listen " + socket +
                          "\n"
                          "LogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                          "  </Limit>\n</Policy>\n";
  const QByteArray files = "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nCacheDir " + r +
                           "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nServerBin " +
                           r + "/lib\nDataDir /usr/share/cups\nAccessLog " + r +
                           "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                           "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n";
  if (!Write(root + u"/etc/cupsd.conf"_s, conf, kReadable) ||
      !Write(root + u"/etc/cups-files.conf"_s, files, kReadable) ||
      !Write(root + u"/lib/backend/kspool"_s, kBackend, kRunnable)) {
    error_ = u"cannot write the configuration"_s;
    return;
  }
  qputenv("CUPS_SERVER", socket);
  scheduler_.setProcessChannelMode(QProcess::MergedChannels);
  scheduler_.start(kScheduler, {u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s,
                                root + u"/etc/cups-files.conf"_s});
  if (!scheduler_.waitForStarted(5000)) {
    error_ = u"cupsd did not start: "_s + scheduler_.errorString();
    return;
  }
  const QString socketPath = QFile::decodeName(socket);
  testing::PollUntil(
      [&] { return QFileInfo::exists(socketPath) || scheduler_.state() != QProcess::Running; },
      20000);
  if (!QFileInfo::exists(socketPath)) {
    error_ =
        u"cupsd did not open its socket: "_s + QString::fromLocal8Bit(scheduler_.readAll()) + Log();
  }
}

PrivateCups::~PrivateCups() {
  if (scheduler_.state() != QProcess::NotRunning) {
    scheduler_.terminate();
    if (!scheduler_.waitForFinished(5000)) {
      scheduler_.kill();
      scheduler_.waitForFinished(2000);
    }
  }
  if (!socket_.isEmpty()) QFile::remove(socket_);
  if (reservedDir) return;  // the reserved socket stays the server
  // qgetenv gives an empty array for an unset variable and for an empty one; hadServer_ tells the
  // two apart.
  if (hadServer_) {
    qputenv("CUPS_SERVER", oldServer_);
  } else {
    qunsetenv("CUPS_SERVER");
  }
}

// Fails on a timeout of 30 seconds, a crash or a non-zero exit code. The error set here makes
// Running() false, so later AddQueue calls return false without running lpadmin.
bool PrivateCups::Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error_ = program + u' ' + arguments.join(u' ') + u": "_s +
             QString::fromLocal8Bit(process.readAll()) + Log();
    return false;
  }
  return true;
}

bool PrivateCups::AddQueue(const QString& name, bool makeDefault, bool letterOnly) {
  if (!Running()) return false;
  const QString uri = u"kspool:"_s + dir_.path() + u"/out"_s;
  // After -p, -E enables the queue and lets it accept jobs; placed before it, -E would ask for
  // encryption instead.
  QStringList arguments = {u"-p"_s, name, u"-E"_s, u"-v"_s, uri};
  if (letterOnly) {
    const QString ppd = dir_.filePath(u"letter.ppd"_s);
    if (!Write(ppd, kLetterOnlyPpd, kReadable)) {
      error_ = u"cannot write the driver description"_s;
      return false;
    }
    arguments << u"-P"_s << ppd;
  } else {
    // A raw queue passes the document on unfiltered, so the job file holds what the client sent.
    arguments << u"-m"_s << u"raw"_s;
  }
  if (!Run(kAdmin, arguments)) return false;
  // The queue must exist before -d can name it, hence a second run.
  return !makeDefault || Run(kAdmin, {u"-d"_s, name});
}

QString PrivateCups::WaitForJob(int timeoutMs) {
  const QDir out(dir_.path() + u"/out"_s);
  QString job;
  testing::PollUntil(
      [&] {
        const QStringList jobs =
            out.entryList({u"job-*.out"_s}, QDir::Files, QDir::Time | QDir::Reversed);
        if (jobs.size() <= jobsTaken_) return false;
        job = out.filePath(jobs.at(jobsTaken_++));
        return true;
      },
      timeoutMs, 10);
  return job;
}

QString PrivateCups::Log() const {
  QFile log(dir_.path() + u"/log/error_log"_s);
  if (!log.open(QIODevice::ReadOnly)) return QString();
  return u"\n"_s + QString::fromLocal8Bit(log.readAll().right(4000));
}

}  // namespace kestrune::testing
