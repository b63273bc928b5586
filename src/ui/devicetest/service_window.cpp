/*
 * Builds the fixed-size device test dialog at absolute positions and wires each button to a
 * handler that talks to the device over the exchange channel. The constructor builds the four
 * frames first, because the key filter and connections that follow use the member pointers those
 * Build methods set. The three query buttons share RunQuery, which reports a failed send under the
 * action's caption and an empty reply under the program title. Otherwise it hands the reply's text
 * to a per-button lambda that puts it in an edit or the memo.
 */
#include "ui/devicetest/service_window.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "protocol/commands.h"
#include "protocol/device_service.h"
#include "ui/common/prompter.h"
#include "ui/common/text_boundary.h"
#include "ui/common/translate.h"
#include "ui/common/typed_key_filter.h"
#include "ui/devicetest/devicetest_texts.h"
#include "ui/devicetest/up_down_control.h"

namespace kestra::ui::devicetest {
namespace {

// Sizes are in pixels. Frames are inset by kFrameLeft on both sides, so each frame is 333 - 2 * 8
// = 317 wide.
constexpr int kClientWidth = 333;
constexpr int kClientHeight = 313;
constexpr int kFrameLeft = 8;
constexpr int kFrameWidth = kClientWidth - 2 * kFrameLeft;
// The copies edit takes at most four characters, enough for the upper bound of 9999.
constexpr int kCopiesMaxChars = 4;
constexpr int kCopiesMinimum = 1;
constexpr int kCopiesMaximum = 9999;
// Typed into the device number edit; a longer number read from the printer is
// still shown whole (and then refused by the write).
constexpr int kDeviceNumberMaxChars = 12;

// One of the dialog's own texts (devicetest_texts.h) in the interface's language.
QString T(const char* text) {
  return ui::Tr("DeviceTest", text);
}

// Every frame shares the left inset and full width; only its top and height vary. Children are
// placed in the frame's own coordinates.
QGroupBox* Frame(QWidget* parent, const char* name, const char* title, int top, int height) {
  auto* frame = new QGroupBox(T(title), parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(kFrameLeft, top, kFrameWidth, height);
  return frame;
}

// Every button is 24 high; x and y are relative to the parent frame.
QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y, int width) {
  auto* button = new QPushButton(T(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, width, 24);
  // Enter in an edit types a character the edit drops; it presses no button.
  button->setAutoDefault(false);
  return button;
}

// Edits are 21 high and placed in the parent's coordinates, like the buttons.
QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, width, 21);
  return edit;
}

}  // namespace

// The 12-pixel Arial font set on the dialog propagates to every child built after it, so all
// hand-placed geometry assumes that font.
TTestDevice::TTestDevice(protocol::ExchangeChannel channel, QWidget* parent,
                         protocol::DeviceAuthSettings auth)
    : QDialog(parent), channel_(std::move(channel)), auth_(std::move(auth)) {
  setObjectName(QStringLiteral("TestDevice"));
  setWindowTitle(T(texts::kCaption));
  // Only a title, system menu and close button are asked for. Together with setFixedSize, the user
  // cannot resize the dialog.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);

  BuildAuthFrame();
  BuildAmountFrame();
  BuildPrintFrame();
  BuildQueryFrame();

  // Digits only; Enter and Esc inside the edits press no button either.
  auto* keyFilter = new ui::TypedKeyFilter(
      [](QChar typed) { return typed >= QLatin1Char('0') && typed <= QLatin1Char('9'); }, this);
  // One filter object, owned by the dialog, serves both number edits.
  copiesEdit->installEventFilter(keyFilter);
  deviceNumberEdit->installEventFilter(keyFilter);

  connect(authenticateButton, &QPushButton::clicked, this, &TTestDevice::DeviceOKClick);
  connect(queryAmountButton, &QPushButton::clicked, this, &TTestDevice::QueryMoneyClick);
  connect(clearAmountButton, &QPushButton::clicked, this, &TTestDevice::ClearMoneyClick);
  connect(printButton, &QPushButton::clicked, this, &TTestDevice::PrintDeviceClick);
  connect(readNumberButton, &QPushButton::clicked, this, &TTestDevice::ReadDeviceClick);
  connect(writeNumberButton, &QPushButton::clicked, this, &TTestDevice::WriteDeviceClick);
  connect(queryFirmwareButton, &QPushButton::clicked, this, &TTestDevice::QueryFirmVerisonClick);
}

void TTestDevice::BuildAuthFrame() {
  // Frame tops run 4, 82, 186 and 240; each is the previous top plus its height plus 4, e.g. 4 +
  // 74 + 4 = 82. The last frame ends at 240 + 69 = 309, leaving 4 below it within the height of
  // 313.
  authFrame = Frame(this, "AuthFrame", texts::kAuthFrame, 4, 74);
  authenticateButton = Button(authFrame, "DeviceOK", texts::kAuthButton, 12, 18, 80);
  authResultEdit = Edit(authFrame, "DeviceEdit", 12, 46, kFrameWidth - 24);
  // Disabled, so it only shows the authentication verdict and takes no typing.
  authResultEdit->setEnabled(false);
}

void TTestDevice::BuildAmountFrame() {
  amountFrame = Frame(this, "AmountFrame", texts::kAmountFrame, 82, 100);
  queryAmountButton = Button(amountFrame, "QueryMoney", texts::kQueryAmountButton, 12, 18, 80);
  clearAmountButton = Button(amountFrame, "ClearMoney", texts::kClearAmountButton, 104, 18, 80);
  amountMemo = new QTextEdit(amountFrame);
  amountMemo->setObjectName(QStringLiteral("MemoMoney"));
  amountMemo->setGeometry(12, 46, kFrameWidth - 24, 46);
  // Only plain text goes in, and the memo is disabled, so the amounts shown are read-only.
  amountMemo->setAcceptRichText(false);
  amountMemo->setEnabled(false);
}

void TTestDevice::BuildPrintFrame() {
  printFrame = Frame(this, "PrintFrame", texts::kPrintFrame, 186, 50);
  printButton = Button(printFrame, "PrintDevice", texts::kPrintButton, 12, 18, 80);
  auto* copiesLabel = new QLabel(T(texts::kCopiesLabel), printFrame);
  copiesLabel->setObjectName(QStringLiteral("CopiesLabel"));
  copiesLabel->setGeometry(110, 20, 64, 21);
  copiesEdit = Edit(printFrame, "PrintpageEdit", 176, 20, 60);
  copiesEdit->setMaxLength(kCopiesMaxChars);
  // The edit starts at "1", the same value as kCopiesMinimum.
  copiesEdit->setText(QStringLiteral("1"));
  copiesUpDown =
      new UpDownControl(copiesEdit, kCopiesMinimum, kCopiesMaximum, kCopiesMinimum, printFrame);
  copiesUpDown->setObjectName(QStringLiteral("printupdown"));
}

void TTestDevice::BuildQueryFrame() {
  queryFrame = Frame(this, "QueryFrame", texts::kQueryFrame, 240, 69);
  readNumberButton = Button(queryFrame, "ReadDevice", texts::kReadNumberButton, 12, 18, 80);
  writeNumberButton = Button(queryFrame, "WriteDevice", texts::kWriteNumberButton, 100, 18, 80);
  queryFirmwareButton =
      Button(queryFrame, "QueryFirmVerison", texts::kQueryFirmwareButton, 190, 18, 115);
  deviceNumberEdit = Edit(queryFrame, "ReadDeviceEdit", 12, 44, 168);
  deviceNumberEdit->setMaxLength(kDeviceNumberMaxChars);
  // A number read back longer than twelve characters is shown whole; the
  // typing limit comes back once the user has shortened it.
  connect(deviceNumberEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Qt emits textEdited only for user edits, not for setText. A long number put in by
    // ReadDeviceClick therefore keeps its raised limit until the user types or deletes.
    if (text.size() <= kDeviceNumberMaxChars) deviceNumberEdit->setMaxLength(kDeviceNumberMaxChars);
  });
  firmwareEdit = Edit(queryFrame, "FirmEdit", 190, 44, 115);
  firmwareEdit->setEnabled(false);
}

// ShowTitled uses the action's own caption. ShowPlain uses the shared program title from the
// "Common" context instead.
void TTestDevice::ShowTitled(const char* caption, const char* text) {
  ui::ActivePrompter().ShowMessage(T(caption), T(text), ui::PromptIcon::None);
}

void TTestDevice::ShowPlain(const char* text) {
  ui::ActivePrompter().ShowMessage(ui::Tr("Common", texts::kProgramTitle), T(text),
                                   ui::PromptIcon::None);
}

template <typename Show>
void TTestDevice::RunQuery(const std::string& command, const char* caption, Show show) {
  // A result that was not written means the send failed. A written result with an empty reply
  // means nothing came back. Only a non-empty reply reaches show, converted from bytes to editor
  // text.
  const protocol::ExchangeResult result = protocol::RunDeviceQuery(channel_, command);
  if (!result.written) {
    ShowTitled(caption, texts::kSendFailed);
    return;
  }
  if (result.reply.empty()) {
    ShowPlain(texts::kQueryNoData);
    return;
  }
  show(ui::BytesToEditorText(result.reply));
}

void TTestDevice::DeviceOKClick() {
  // Authentication handles a missing reply itself, with its own wording under the authentication
  // caption rather than RunQuery's. Either remaining verdict is written into the result edit
  // instead of a message box.
  const protocol::AuthOutcome outcome = protocol::RunAuthentication(channel_, auth_);
  if (!outcome.written) {
    ShowTitled(texts::kAuthCaption, texts::kSendFailed);
    return;
  }
  if (outcome.verdict == protocol::AuthVerdict::kNoData) {
    ShowTitled(texts::kAuthCaption, texts::kAuthNoData);
    return;
  }
  const char* verdict = outcome.verdict == protocol::AuthVerdict::kAuthentic ? texts::kAuthentic
                                                                             : texts::kNotAuthentic;
  // The hex list is plain Latin-1 text, so it is converted byte for byte before it fills %1.
  authResultEdit->setText(
      T(verdict).arg(QString::fromLatin1(protocol::AuthReplyHexList(outcome.reply))));
}

void TTestDevice::QueryMoneyClick() {
  RunQuery(protocol::AmountQueryCmd(), texts::kQueryAmountCaption,
           [this](const QString& text) { amountMemo->setPlainText(text); });
}

void TTestDevice::ClearMoneyClick() {
  // Success needs every slot cleared. A count below kAmountSlotCount, even one short, is reported
  // as a failed send.
  if (protocol::ClearAmountSlots(channel_) < protocol::kAmountSlotCount) {
    ShowTitled(texts::kClearAmountCaption, texts::kSendFailed);
    return;
  }
  ShowPlain(texts::kAmountsCleared);
}

void TTestDevice::PrintDeviceClick() {
  // The job is built from whatever the copies edit holds, converted to bytes; no range check
  // against 1 to 9999 is made here.
  const std::string job = protocol::TestLabelJob(ui::EditorTextToBytes(copiesEdit->text()));
  // Only a failed send is reported; a successful print shows nothing.
  if (!protocol::SendBytewise(channel_, job)) ShowTitled(texts::kPrintCaption, texts::kSendFailed);
}

void TTestDevice::ReadDeviceClick() {
  RunQuery(protocol::DeviceNumberReadCmd(), texts::kReadNumberCaption, [this](const QString& text) {
    // The limit is raised so a longer reply shows whole; for example, a 15-character reply gives a
    // limit of 15. For a reply of twelve characters or fewer, the limit stays at twelve.
    deviceNumberEdit->setMaxLength(std::max<int>(kDeviceNumberMaxChars, text.size()));
    deviceNumberEdit->setText(text);
  });
}

void TTestDevice::WriteDeviceClick() {
  const std::string number = ui::EditorTextToBytes(deviceNumberEdit->text());
  // The number is checked as bytes before anything is sent, so a refused number never reaches the
  // channel.
  if (!protocol::IsDeviceNumberAcceptable(number)) {
    ShowTitled(texts::kWriteNumberCaption, texts::kBadDeviceNumber);
    return;
  }
  // Both outcomes of the write are shown under the write caption, success included.
  ShowTitled(texts::kWriteNumberCaption, protocol::WriteDeviceNumber(channel_, number)
                                             ? texts::kDeviceNumberWritten
                                             : texts::kSendFailed);
}

void TTestDevice::QueryFirmVerisonClick() {
  RunQuery(protocol::FirmwareQueryCmd(), texts::kQueryFirmwareCaption,
           [this](const QString& text) { firmwareEdit->setText(text); });
}

}  // namespace kestra::ui::devicetest
