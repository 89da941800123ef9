// SPDX-License-Identifier: GPL-3.0-or-later
// Every difference between Qt 6 and Qt 5 the tree meets, in one place.
//
// The sources are written for Qt 6. Against Qt 5, CMake puts this header in
// front of every file that links Qt (a forced include, see the top
// CMakeLists.txt), and its first part gives Qt 5 what the sources use of
// Qt 6 under Qt 6's own names. The second part is for both: the few calls
// that have no common form, each one function here, included by the file
// that makes that call. The Qt 5 side uses nothing newer than Qt 5.12.
#pragma once

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)

// Qt 5's own uses of qsizetype come first (its headers declare functions of
// its library and members of its classes with it), read here before the
// name is given its meaning below.
#include <QBitArray>
#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <QStringView>
#include <QtEndian>
#include <QtPlugin>
#ifdef QT_GUI_LIB
#include <QImage>
#endif
#ifdef QT_TESTLIB_LIB
#include <QtTest/qtest.h>
#endif

#include <cstddef>

// Qt 6's containers count in qsizetype; Qt 5's count in int, and an index of
// any other type is ambiguous for their operator[] (int or uint). In the
// tree's code qsizetype is therefore the containers' size type of the Qt it
// is built with, which is what Qt 6 means by it.
#define qsizetype int

// Qt 6.4's u"..."_s, and Qt 6.2's u"..."_qs. A string literal lives as long
// as the program, so the QString refers to it in place, as Qt 6's does.
namespace Qt {
inline namespace Literals {
inline namespace StringLiterals {
inline QString operator""_s(const char16_t* text, std::size_t size) noexcept {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text), static_cast<int>(size));
}
}  // namespace StringLiterals
}  // namespace Literals
}  // namespace Qt

inline QString operator""_qs(const char16_t* text, std::size_t size) noexcept {
  return Qt::Literals::StringLiterals::operator""_s(text, size);
}

// Qt 6 walks the matches of QRegularExpression::globalMatch with a range
// for; Qt 5's iterator has only hasNext() and next().
struct QRegularExpressionMatchRange {
  QRegularExpressionMatchIterator* matches;
  QRegularExpressionMatch current;
  bool operator!=(std::nullptr_t) const { return matches != nullptr; }
  const QRegularExpressionMatch& operator*() const { return current; }
  QRegularExpressionMatchRange& operator++() {
    if (matches->hasNext()) {
      current = matches->next();
    } else {
      matches = nullptr;
    }
    return *this;
  }
};
inline QRegularExpressionMatchRange begin(QRegularExpressionMatchIterator& matches) {
  QRegularExpressionMatchRange range{&matches, {}};
  return ++range;
}
inline std::nullptr_t end(QRegularExpressionMatchIterator&) {
  return nullptr;
}

#endif  // Qt 5

// The calls with no common form.
#ifdef QT_GUI_LIB
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointF>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif
#endif
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <functional>

typedef struct xcb_connection_t xcb_connection_t;

namespace kestrune::qtcompat {

// Where Qt's own translations are (QLibraryInfo::path is Qt 6's, location
// Qt 5's).
inline QString TranslationsPath() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
  return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// The locale's time format. Qt 5's locale data gives Chinese in China the
// twelve-hour time of day with 上午/下午 ("t APh:mm:ss"); Qt 6's, as the
// system's general date does, the 24-hour clock ("t HH:mm:ss"), which the
// program shows with either Qt.
inline QString TimeFormat(const QLocale& locale, QLocale::FormatType type) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
  if (locale.language() == QLocale::Chinese && locale.country() == QLocale::China) {
    return type == QLocale::LongFormat ? QStringLiteral("t HH:mm:ss") : QStringLiteral("HH:mm");
  }
#endif
  return locale.timeFormat(type);
}

// A QProcess whose child runs a function between fork and exec
// (setChildProcessModifier is Qt 6's; Qt 5 has the virtual setupChildProcess).
class ChildModifiedProcess : public QProcess {
 public:
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
  void setChildProcessModifier(const std::function<void()>& modifier) { modifier_ = modifier; }

 protected:
  void setupChildProcess() override {
    if (modifier_) modifier_();
  }

 private:
  std::function<void()> modifier_;
#endif
};

#ifdef QT_GUI_LIB
// Whether Qt's screens are the monitors RandR 1.5 lists (as `xrandr
// --setmonitor` makes them, several on one output): Qt 6's are; Qt 5's are
// RandR's outputs, so two monitors on one output are one screen to it.
constexpr bool kScreensAreRandrMonitors = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0);

// Qt's connection to the X server, or null on another platform
// (QNativeInterface is Qt 6's, QX11Info of Qt X11 Extras Qt 5's).
inline xcb_connection_t* X11Connection() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
#else
  return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}

// A mouse event's position in its widget and on the screen (position and
// globalPosition are Qt 6's, localPos and screenPos Qt 5's).
inline QPointF Position(const QMouseEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  return event.position();
#else
  return event.localPos();
#endif
}
inline QPointF GlobalPosition(const QMouseEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  return event.globalPosition();
#else
  return event.screenPos();
#endif
}

// What QWidget::enterEvent is given: a QEnterEvent in Qt 6, a QEvent in
// Qt 5 (a QEnterEvent where Qt knows the position, else the cursor's).
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
inline QPointF GlobalPosition(const EnterEvent& event) {
  return event.globalPosition();
}
#else
using EnterEvent = QEvent;
inline QPointF GlobalPosition(const EnterEvent& event) {
  if (const auto* enter = dynamic_cast<const QEnterEvent*>(&event)) return enter->screenPos();
  return QCursor::pos();
}
#endif
#endif  // QT_GUI_LIB

// What QAbstractNativeEventFilter::nativeEventFilter's result points to:
// qintptr in Qt 6, long in Qt 5.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using NativeEventResult = qintptr;
#else
using NativeEventResult = long;
#endif

}  // namespace kestrune::qtcompat
