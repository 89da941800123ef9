// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"

#include "KeyCodes.h"
#include "Twips.h"
#include "WorkOrderList.h"

namespace kestrune {

using namespace Qt::StringLiterals;

Form1::Form1(const Platform& platform)
    : platform_(platform),
      prompts_(*platform_.dialogs),
      cornerStrip_([this] { Image1.MouseMove(0, 0, 0, 0); }),
      form41_([this] {
        auto qr = std::make_unique<Form41>(
            *platform_.dialogs, *platform_.clipboard, *platform_.shell, *platform_.appFolder,
            *platform_.imageProperties, *platform_.settings, *platform_.printer);
        // Above this always-on-top window, so a restored main window never
        // covers the code being scanned.
        qr->SetOwner(*this);
        return qr;
      }),
      boardSettings_(*platform_.settings, *platform_.passwords, *platform_.dialogs),
      form5_([this] {
        return std::make_unique<Form5>(*platform_.dialogs, *platform_.clipboard, *platform_.clock,
                                       *platform_.boardDatabase, *this, boardSettings_);
      }),
      labelSheets_(*platform_.dialogs, *platform_.settings, *platform_.printer),
      menu_(*this) {
  gongb = u"后坛"_s;
  gdtxt = u"工作单号"_s;

  Combo1.Change = [this] { Combo1_Change(); };
  Combo1.Click = [this] { StopAutoDock(); };
  // Enter in the number box adds it, as "添加到列表↓" does.
  Combo1.KeyDown = [this](int keyCode, int shift) {
    if (keyCode == kKeyReturn && shift == 0) Command3_Click();
  };
  for (int i = 0; i < 10; ++i) {
    Command2(i).Click = [this, i] {
      Combo1.SetText(KeypadDigit(Combo1.Text(), i));
      StopAutoDock();
    };
  }
  Command1.Click = [this] {
    Combo1.SetText(KeypadBackspace(Combo1.Text()));
    StopAutoDock();
  };
  Command7.Click = [this] { Combo1.SetText(QString()); };
  Command3.Click = [this] { Command3_Click(); };
  Text1.Change = [this] { Label2.SetCaption(QString::number(EntryCount(Text1.Text()))); };
  Text1.Click = [this] { StopAutoDock(); };
  Check1.Click = [this] { Check1_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Image1.MouseMove = [this](int, int, int, int) { Image1_MouseMove(); };
  Label3.Click = [this] { Label3_Click(); };
  // Topmost for the whole run comes with the window's flags; on every
  // workspace, so that switching workspace never leaves the program behind.
  SetOnAllWorkspaces();
  // Docked, the window is minimised and the corner strip stands for what
  // of it stays on screen.
  SetStandIn(cornerStrip_);
  // Hidden by the window manager (show-desktop, minimise), it docks, so
  // the strip is still there; brought back by it (Alt+Tab, the task bar),
  // it is restored.
  HiddenByDesktop = [this] { DockMainWindow(); };
  BroughtBack = [this] { RestoreMainWindow(); };
}

// Width 100, Height 1000, Left 0, Top -850, set together: set one at a
// time, each would read back what the window manager made of the last.
void Form1::DockMainWindow() {
  SetGeometry(0, -850, 100, 1000);
}

void Form1::RestoreMainWindow() {
  SetGeometry(Left(), 520, 11550, 7770);
  // The window was minimised while docked: it comes back raised and active.
  Show();
}

void Form1::Combo1_Change() {
  Combo1.SetForeColor(NumberBoxColour(Combo1.Text()));
  if (IsCompleteNumber(Combo1.Text())) platform_.beeper->Beep();
}

void Form1::Command3_Click() {
  StopAutoDock();
  ListState state{Text1.Text(), Combo1.Text(), gongb, gdtxt};
  if (!AddToList(state, Check4.Value() == 1, prompts_)) return;
  gongb = state.gongb;
  Text1.SetText(state.list);
  Combo1.SetText(state.box);
  platform_.beeper->Beep();
}

void Form1::Check1_Click() {
  if (Check1.Value() != 1) return;
  gdtxt =
      platform_.dialogs->InputBox(u"请输入“工作单号”文字，如装表工作单号"_s, u"输入文字"_s, gdtxt);
}

void Form1::Command4_Click() {
  StopAutoDock();
  Text1.SetText(
      ExportList(Text1.Text(), Combo1.Text(), Check2.Value() == 1, Check1.Value() == 1, gdtxt));
  platform_.clipboard->Clear();
  platform_.clipboard->SetText(Text1.Text());
  platform_.beeper->Beep();
  if (Check3.Value() == 1) Command6_Click();
  Combo1.SetText(KeepPrefix(Combo1.Text()));
  Text1.SetText(QString());
}

void Form1::Command5_Click() {
  if (platform_.appFolder->FileExists(platform_.appFolder->Path() + u"/no.txt"_s)) {
    SetLeft(0);
    DockMainWindow();
  } else {
    platform_.appFolder->End();
  }
}

void Form1::ShowInQrWindow(const QString& text) {
  Form41& qr = form41_.Get();
  // A new text gets its minute again, however the last one was kept.
  qr.SetKeepShown(false);
  qr.Text3.SetText(text);
  qr.Show();
  // Enabling restarts the minute: the latest code gets all of it.
  Timer2.SetEnabled(true);
}

void Form1::Command6_Click() {
  const QString text = platform_.clipboard->GetText();
  if (text.isEmpty()) return;
  ShowInQrWindow(text);
  DockMainWindow();
}

void Form1::Timer1_Timer() {
  Timer1.SetEnabled(false);
  if (Top() > 0) DockMainWindow();
}

void Form1::Timer2_Timer() {
  Timer2.SetEnabled(false);
  // Kept shown by the user, who is paging through a long text.
  if (const Form41* qr = form41_.IfLoaded(); qr && qr->KeepShown()) return;
  form41_.Unload();
}

void Form1::Image1_MouseMove() {
  if (Top() < 0) RestoreMainWindow();
}

void Form1::Label3_Click() {
  StopAutoDock();
  form5_.Get().Show();
  SetLeft(0);
  DockMainWindow();
}

void Form1::Form_Unload(bool& cancel) {
  cancel = true;
  StopAutoDock();
  DockMainWindow();
}

}  // namespace kestrune
