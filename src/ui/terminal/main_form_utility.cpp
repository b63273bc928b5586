// The one-click printer commands of printerCommandBar and the menus: reset, self-test
// page, version, font and graphics lists, clearing the fonts and the firmware
// upgrade.
//
// Each checks the link itself and words its own outcome, with the action's
// name as caption; a failed write on a device that went away is said once,
// as the lost port, instead. The exchanges run through the protocol's exchange helper
// with this window's drain (FlushReceived into the receive pane), its waits
// that keep it painting, and the write and read on a thread of their own: a
// write may be allowed 8 s, and the window must not freeze meanwhile.
//
// The three queries keep the receive worker out of the way (PauseReceiving
// before, ResumeReceiving on every way out), or it would take the reply and
// show it in the pane instead. The other commands read no reply; their drain
// reads nothing while a receive worker runs, which shows those bytes itself.
#include <QToolButton>

#include "link/link.h"
#include "link/usb_calls.h"
#include "protocol/exchange.h"
#include "ui/common/gui_exchange.h"
#include "ui/common/gui_wait.h"
#include "ui/common/prompter.h"
#include "ui/common/text_boundary.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

namespace {

// Captions: the actions' own names.
constexpr const char* kResetCaption = QT_TRANSLATE_NOOP("Terminal", "复位");
constexpr const char* kSelfTestCaption = QT_TRANSLATE_NOOP("Terminal", "打印自检页");
constexpr const char* kVersionCaption = QT_TRANSLATE_NOOP("Terminal", "查询版本号");
constexpr const char* kFontListCaption = QT_TRANSLATE_NOOP("Terminal", "查询字库");
constexpr const char* kGraphicsListCaption = QT_TRANSLATE_NOOP("Terminal", "查询位图");
constexpr const char* kClearFontsCaption = QT_TRANSLATE_NOOP("Terminal", "清空字库");
constexpr const char* kUpgradeCaption = QT_TRANSLATE_NOOP("Terminal", "升级程序");

// Two wordings for a failed write are in use; each action keeps its own.
constexpr const char* kSendFailed = QT_TRANSLATE_NOOP("Terminal", "发送数据失败");
constexpr const char* kSendFailedBang = QT_TRANSLATE_NOOP("Terminal", "数据发送失败!");

constexpr const char* kVersionPrefix = QT_TRANSLATE_NOOP("Terminal", "版本号是:");
constexpr const char* kClearFontsQuestion = QT_TRANSLATE_NOOP(
    "Terminal", "你确定清空所有字库吗?如果清空,打印机将不能工作,除非重新下载打印机内部字体!");
constexpr const char* kClearFontsNotice =
    QT_TRANSLATE_NOOP("Terminal", "清空字库大约需要10分钟的时间,在这段时间中,请不要进行任何操作!");
constexpr const char* kUpgradeQuestion =
    QT_TRANSLATE_NOOP("Terminal", "你将升级打印机监控程序,并且请检查打印机型号是否正确!");
constexpr const char* kResetDone =
    QT_TRANSLATE_NOOP("Terminal", "打印机复位成功,请关闭打印机重新进行连接!");
// An ASCII colon here, unlike the full-width one the window starts with: the
// link is gone and the user reopens it with the port dialog.
constexpr const char* kPortNameAfterUsbReset = QT_TRANSLATE_NOOP("Terminal", "端口名称:");

constexpr int kQueryPauseMs = 300;
constexpr int kUsbResetPauseMs = 2000;

// A text marked in "Terminal" above, in the interface's language.
QString Q(const char* marked) {
  return ui::Tr("Terminal", marked);
}

void Show(const char* caption, const QString& text) {
  ui::ActivePrompter().ShowMessage(Q(caption), text, ui::PromptIcon::None);
}

bool Ask(const char* caption, const char* question) {
  return ui::ActivePrompter().AskOkCancel(Q(caption), Q(question), ui::PromptIcon::None);
}

}  // namespace

bool TMainForm::LinkOpenFor(const char* caption) {
  if (PrinterLink().IsOpen()) return true;
  Show(caption, ui::Tr("Common", texts::kPortNotOpen));
  return false;
}

protocol::ExchangeChannel TMainForm::DialogExchangeChannel() {
  return ui::GuiExchangeChannel(linkIo_, [this] { FlushReceived(); });
}

protocol::ExchangeResult TMainForm::ExchangeKeepingWindowAlive(const protocol::Exchange& exchange) {
  const LinkBusy busy(linkBusy_);
  return protocol::RunExchange(DialogExchangeChannel(), exchange);
}

void TMainForm::RunQuery(const char* caption, const protocol::Exchange& exchange,
                         const char* prefix, const char* writeFailedText) {
  const LinkBusy busy(linkBusy_);
  // The limit is in force even when the link check stops the query.
  PrinterLink().PutLimitInForce(exchange.writeTimeoutMs);
  if (!LinkOpenFor(caption)) return;
  PauseReceiving(kQueryPauseMs);
  const protocol::ExchangeResult result = ExchangeKeepingWindowAlive(exchange);
  if (!result.written) {
    if (!CloseLostLink()) Show(caption, Q(writeFailedText));
    ResumeReceiving();
    return;
  }
  if (!result.reply.empty()) {
    // The printer ends its text with NUL padding at times; the box shows the
    // text before it.
    Show(caption, Q(prefix) + ui::BytesToEditorText(protocol::ReplyUpToFirstNul(result.reply)));
  }
  ResumeReceiving();
}

void TMainForm::m_versionClick() {
  RunQuery(kVersionCaption, protocol::VersionExchange(), kVersionPrefix, kSendFailed);
}

void TMainForm::BtQurityZKClick() {
  RunQuery(kFontListCaption, protocol::FontListExchange(), "", kSendFailedBang);
}

void TMainForm::BtQurityWTClick() {
  RunQuery(kGraphicsListCaption, protocol::GraphicsListExchange(), "", kSendFailed);
}

void TMainForm::btnCheckSelfClick() {
  const protocol::Exchange selfTest = protocol::SelfTestExchange();
  PrinterLink().PutLimitInForce(selfTest.writeTimeoutMs);
  if (!LinkOpenFor(kSelfTestCaption)) return;
  if (!ExchangeKeepingWindowAlive(selfTest).written && !CloseLostLink()) {
    Show(kSelfTestCaption, Q(kSendFailed));
  }
}

void TMainForm::m_clearFontClick() {
  const protocol::Exchange clearFonts = protocol::ClearFontsExchange();
  PrinterLink().PutLimitInForce(clearFonts.writeTimeoutMs);
  if (!LinkOpenFor(kClearFontsCaption)) return;
  if (!Ask(kClearFontsCaption, kClearFontsQuestion)) return;
  // Told before anything goes out; the window does not lock itself for the
  // ten minutes the printer then needs.
  Show(kClearFontsCaption, Q(kClearFontsNotice));
  if (!ExchangeKeepingWindowAlive(clearFonts).written && !CloseLostLink()) {
    Show(kClearFontsCaption, Q(kSendFailed));
  }
}

void TMainForm::m_resertClick() {
  if (!LinkOpenFor(kResetCaption)) return;
  resetButton->setEnabled(false);
  if (!ExchangeKeepingWindowAlive(protocol::ResetExchange()).written) {
    if (!CloseLostLink()) Show(kResetCaption, Q(kSendFailedBang));
    resetButton->setEnabled(true);
    return;
  }
  // A USB printer that resets drops off the bus and comes back as a new
  // device, so the handle is dead: close it now and have the user reconnect.
  // Serial and parallel links survive a reset and stay open. So does a
  // network link here: whether the printer's network card restarts with it
  // differs from printer to printer, and one that drops the connection is
  // found at the next exchange and reported as a lost port.
  link::Link& printer = PrinterLink();
  const link::LinkStatus state = printer.Status();
  if ((state.kind == link::kPortUsbApi || state.kind == link::kPortUsbPrinter) &&
      state.usbHandleHeld) {
    link::CloseUsbLink(printer);
    Wait(kUsbResetPauseMs);
    Show(kResetCaption, Q(kResetDone));
    printer.SetOpen(false);
    printer.SetKind(link::kPortSerial);
    SetPortNameText(Q(kPortNameAfterUsbReset));
  }
  resetButton->setEnabled(true);
}

void TMainForm::m_upgradeClick() {
  const protocol::Exchange upgrade = protocol::UpgradeExchange();
  PrinterLink().PutLimitInForce(upgrade.writeTimeoutMs);
  if (!LinkOpenFor(kUpgradeCaption)) return;
  if (!Ask(kUpgradeCaption, kUpgradeQuestion)) return;
  // The upgrade command switches the printer into taking the next bytes as
  // its firmware image; without it the printer would parse the image as
  // commands and print garbage. So the file is offered only once the command
  // went out, and a dead link shows here before a file is chosen.
  if (!ExchangeKeepingWindowAlive(upgrade).written) {
    if (!CloseLostLink()) Show(kUpgradeCaption, Q(kSendFailed));
    return;
  }
  m_downFileClick();
}

}  // namespace kestra::ui::terminal
