// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives Qt's print preview from a test, as a user at the screen would:
// waits for it to show its pages, reads what it shows, presses its buttons.

#include <QString>
#include <functional>

class QPrintPreviewDialog;

namespace kestrune::testing {

// Once the next print preview is open with its pages laid out, runs `act`
// on it from the preview's own event loop.  Polls every few milliseconds;
// after `timeoutMs` without a preview the test fails and the poll stops.
void WhenPreviewShows(std::function<void(QPrintPreviewDialog&)> act, int timeoutMs = 30000);

// The number of pages the preview shows.
int PreviewPageCount(QPrintPreviewDialog& dialog);

// The texts of the preview's visible tool buttons, in order.
QStringList PreviewButtons(QPrintPreviewDialog& dialog);

// Clicks the visible tool button whose text is `text`; false when there is
// none.
bool ClickPreviewButton(QPrintPreviewDialog& dialog, const QString& text);

}  // namespace kestrune::testing
