// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageCommands.h"

#include "ClipboardPages.h"
#include "Form41.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Puts clipboard text into the window and pages it when it is long. Command7 fills the form's
// allcopy, allpage and nowpage; Command8 and Command9 move nowpage and redraw through ShowPage,
// and Command3 copies from allcopy. The enabled state of the two step buttons doubles as the sign
// that paging is on, so changing it also changes what Command3 copies.
PageCommands::PageCommands(Form41& form, Dialogs& dialogs, Clipboard& clipboard)
    : form_(form), dialogs_(dialogs), clipboard_(clipboard) {
  form_.Command7.Click = [this] { Command7_Click(); };
  form_.Command8.Click = [this] { Command8_Click(); };
  form_.Command9.Click = [this] { Command9_Click(); };
  form_.Command3.Click = [this] { Command3_Click(); };
}

void PageCommands::Command7_Click() {
  Dialogs& dialogs = dialogs_;
  const QString text = clipboard_.GetText();
  if (text.isEmpty()) {
    dialogs.MsgBox(u"现在剪贴板没有复制任何信息，请先复制信息，再生成二维码"_s, MsgBoxButtons::Ok);
    return;
  }
  const QString marker = QString::fromUtf16(kClipboardMarker);
  form_.Text2.SetText(marker);
  // The whole text goes in before any question, so answering No to paging leaves it there unpaged.
  form_.Text3.SetText(text);
  if (text.size() <= kShortText) return;
  form_.Label1.SetVisible(false);
  if (text.size() <= kPageUnits) {
    dialogs.MsgBox(
        u"【提示】文字比较多，建议把窗口最大化，以便生成的二维码能更好地被手机识别!\r\n"
        u"【注意】如果文字超过610字即使窗口最大化，手机也难以识别出二维码..."_s,
        MsgBoxButtons::Ok);
    return;
  }
  // A window unloaded under the question pages nothing.
  if (dialogs.MsgBox(PagingQuestion(text.size()), MsgBoxButtons::YesNo, u"是否分页显示？"_s) !=
          MsgBoxResult::Yes ||
      form_.IsUnloaded()) {
    return;
  }
  // Pages the text read at the start, not the clipboard again, which may have changed while the
  // question was open.
  const std::optional<Paging> paging = PageClipboardText(text);
  if (!paging) {
    dialogs.MsgBox(u"【字太多】分页超过了32767页，无法分页显示"_s, MsgBoxButtons::Ok);
    return;
  }
  // Stored only after paging succeeded, so a refusal or too many pages leaves the earlier paging
  // state as it was.
  form_.allcopy = paging->allcopy;
  form_.allpage = paging->allpage;
  form_.nowpage = 1;
  form_.Text2.SetText(marker);
  form_.Text3.SetText(paging->firstPage);
  form_.Text2.SetVisible(false);
  form_.Command1.SetVisible(false);
  form_.Command2.SetEnabled(false);
  form_.Command5.SetEnabled(false);
  form_.Command7.SetEnabled(false);
  form_.Command8.SetEnabled(true);
  form_.Command8.SetFocus();
  form_.SetCaption(PageCaption(1, form_.allpage));
}

void PageCommands::Command8_Click() {
  const int pages = PageCount(form_.allcopy);
  const int next = form_.nowpage + 1;
  // With 3 pages and nowpage 3, next is 4: nowpage stays 3 and the button goes off on this extra
  // press, not on reaching page 3. The sum is an int, so 32767 + 1 does not wrap before the
  // comparison.
  if (next > pages) {
    form_.nowpage = static_cast<qint16>(pages);
    dialogs_.MsgBox(LastPageMessage(form_.nowpage), MsgBoxButtons::Ok);
    form_.Command8.SetEnabled(false);
    return;
  }
  form_.nowpage = static_cast<qint16>(next);
  ShowPage(next);
  form_.Command9.SetEnabled(true);
}

void PageCommands::Command9_Click() {
  const int previous = form_.nowpage - 1;
  // The mirror case: from page 1 previous is 0, so nowpage stays 1. From page 2 it is 1, which is
  // shown normally.
  if (previous <= 0) {
    form_.nowpage = 1;
    dialogs_.MsgBox(u"剪贴板分页显示 已到始页 第1页"_s, MsgBoxButtons::Ok);
    form_.Command9.SetEnabled(false);
    return;
  }
  form_.nowpage = static_cast<qint16>(previous);
  ShowPage(previous);
  form_.Command8.SetEnabled(true);
}

void PageCommands::ShowPage(int page) {
  form_.SetCaption(PageCaption(page, form_.allpage));
  form_.Text2.SetText(QString::fromUtf16(kClipboardMarker));
  form_.Text3.SetText(PageText(form_.allcopy, page));
}

bool PageCommands::CopiesCoordinates() const {
  return !form_.Text2.Text().isEmpty() && !form_.Command9.Enabled() && !form_.Command8.Enabled();
}

bool PageCommands::HasSomethingToCopy() const {
  return CopiesCoordinates() || !form_.allcopy.isEmpty();
}

void PageCommands::Command3_Click() {
  if (CopiesCoordinates()) {
    clipboard_.Clear();
    clipboard_.SetText(form_.Text2.Text());
    dialogs_.MsgBox(u"已复制经纬度"_s, MsgBoxButtons::Ok);
    return;
  }
  // Nothing paged yet: an empty copy would wipe what the user has on the
  // clipboard and call that a success.
  if (form_.allcopy.isEmpty()) {
    dialogs_.MsgBox(u"还没有分页显示，没有可复制的文本，剪贴板保持不变"_s, MsgBoxButtons::Ok);
    return;
  }
  clipboard_.Clear();
  clipboard_.SetText(form_.allcopy);
  dialogs_.MsgBox(u"已复制二维码文本(全部 分页符为 ||| )"_s, MsgBoxButtons::Ok);
}

}  // namespace kestrune
