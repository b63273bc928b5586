// The download dialog driven through its buttons under the offscreen
// platform: its controls, browsing, the stops (no link, empty, missing or
// shortened file, a failed write) and the ends by link kind, with the boxes
// read from the scripted prompter; the bar as the transfer sets it while the
// window keeps painting and drops input; and a serial download to the
// virtual printer over a pseudo-terminal arriving byte for byte.
#include "ui/download/down_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"
#include "ui/download/download_texts.h"
#include "ui/support/help_catcher.h"
#include "ui/support/layout_checks.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui::download {
namespace {

using ui::PromptIcon;
using ui::testing::PromptCall;
using ui::testing::PromptKind;
using ui::testing::ScriptedPrompter;

constexpr std::int32_t kFlowNone = 2;  // a pseudo-terminal has no modem lines

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 257) & 0xFF);
  return bytes;
}

// A link that keeps what it is given, from the transfer's own thread.
class RecordingLink {
 public:
  link::LinkIo Io(link::Link& printerLink, link::Clock* clock) {
    link::LinkIo io;
    io.link = &printerLink;
    io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      EXPECT_EQ(timeoutMs, link::kDownloadWriteTimeoutMs);
      std::function<void(int)> hook;
      int call = 0;
      {
        std::lock_guard lock(mutex_);
        call = ++calls_;
        if (failAt_ > 0 && call >= failAt_) return false;
        written_.append(data, static_cast<std::size_t>(count));
        hook = onWrite_;
      }
      if (hook) hook(call);
      return true;
    };
    io.clock = clock;
    return io;
  }
  void FailFromWrite(int call) {
    std::lock_guard lock(mutex_);
    failAt_ = call;
  }
  void OnWrite(std::function<void(int)> hook) {
    std::lock_guard lock(mutex_);
    onWrite_ = std::move(hook);
  }
  std::string Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  int Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::string written_;
  int calls_ = 0;
  int failAt_ = 0;
  std::function<void(int)> onWrite_;
};

class DownDialogTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override {
    UseFakes(fakes);
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override { dialog.reset(); }

  TDownDialog& Show(link::LinkIo io) {
    dialog = std::make_unique<TDownDialog>(nullptr, std::move(io));
    dialog->show();
    return *dialog;
  }
  TDownDialog& Show() { return Show(recording.Io(PrinterLink(), &fakes.clock)); }

  void OpenLink(int kind) {
    PrinterLink().SetKind(kind);
    PrinterLink().SetOpen(true);
    if (kind == link::kPortUsbApi) {
      fakes.usbApi.AddDevice(0);
      LinkState().UsbHandle = fakes.usbApi.OpenDeviceX(0);
    } else if (kind == link::kPortUsbPrinter) {
      fakes.usbPrinter.printerCount = 1;
      LinkState().UsbHandle = fakes.usbPrinter.OpenQzUSBPrinter(1);
    }
  }

  QString WriteFile(const std::string& bytes, const char* name = "font.bin") {
    const QString path = folder.filePath(QString::fromUtf8(name));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
  }

  // Browses to path and presses "下载".
  void Download(const QString& path) {
    prompter.ChooseFile(path);
    QTest::mouseClick(dialog->browseButton, Qt::LeftButton);
    ASSERT_TRUE(dialog->downloadButton->isEnabled());
    QTest::mouseClick(dialog->downloadButton, Qt::LeftButton);
  }

  PromptCall OnlyMessage() {
    std::vector<PromptCall> messages;
    for (const PromptCall& call : prompter.Calls()) {
      if (call.kind == PromptKind::Message) messages.push_back(call);
    }
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? PromptCall{} : messages.back();
  }

  test::FakeLinkBackends fakes;
  RecordingLink recording;
  ScriptedPrompter prompter;
  QTemporaryDir folder;
  std::unique_ptr<TDownDialog> dialog;
};

TEST_F(DownDialogTest, OpensWithItsCaptionSizeAndControls) {
  TDownDialog& d = Show();
  EXPECT_EQ(d.windowTitle(), "文件下载");
  EXPECT_EQ(d.size(), QSize(432, 116));
  EXPECT_EQ(d.fileEdit->objectName(), "EtDownFile");
  EXPECT_TRUE(d.fileEdit->isReadOnly());
  EXPECT_FALSE(d.fileEdit->isEnabled());
  EXPECT_TRUE(d.fileEdit->text().isEmpty());
  EXPECT_EQ(d.browseButton->text(), "浏览");
  EXPECT_TRUE(d.browseButton->isEnabled());
  EXPECT_EQ(d.downloadButton->text(), "下载");
  EXPECT_FALSE(d.downloadButton->isEnabled());
  EXPECT_EQ(d.progressBar->minimum(), 0);
  EXPECT_EQ(d.progressBar->maximum(), 100);
  EXPECT_EQ(d.progressBar->value(), 0);
  EXPECT_EQ(d.progressBar->geometry(), QRect(0, 98, 432, 18));
  EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(DownDialogTest, ShowsEveryTextWhole) {
  ui::testing::ExpectEveryTextWhole(Show());
}

TEST_F(DownDialogTest, BrowsingShowsTheChosenPathAndCancellingChangesNothing) {
  TDownDialog& d = Show();
  prompter.CancelFileDialog();
  QTest::mouseClick(d.browseButton, Qt::LeftButton);
  EXPECT_TRUE(d.fileEdit->text().isEmpty());
  EXPECT_FALSE(d.downloadButton->isEnabled());

  const QString path = WriteFile("abc");
  prompter.ChooseFile(path);
  QTest::mouseClick(d.browseButton, Qt::LeftButton);
  EXPECT_EQ(d.fileEdit->text(), path);
  EXPECT_TRUE(d.downloadButton->isEnabled());
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls().at(0).kind, PromptKind::OpenFile);
  EXPECT_EQ(prompter.Calls().at(0).request.filter, "所有文件(*.*)|*.*");

  prompter.CancelFileDialog();
  QTest::mouseClick(d.browseButton, Qt::LeftButton);
  EXPECT_EQ(d.fileEdit->text(), path);
  EXPECT_TRUE(d.downloadButton->isEnabled());
}

TEST_F(DownDialogTest, WithoutALinkItSaysSoWithTheInformationIconAndSendsNothing) {
  OpenLink(link::kPortUsbApi);
  PrinterLink().SetOpen(false);
  Show();
  Download(WriteFile(Pattern(500)));
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.caption, "文件下载");
  EXPECT_EQ(box.text, "端口没有打开,请先打开端口!");
  EXPECT_EQ(box.icon, PromptIcon::Information);
  EXPECT_EQ(recording.Calls(), 0);
  // The USB time-outs were set all the same, before the check.
  EXPECT_EQ(fakes.usbApi.Calls().back(), "SetUSBTimeouts 1 50 120");
}

TEST_F(DownDialogTest, AnEmptyFileClearsThePathAndDisablesDownload) {
  OpenLink(link::kPortSerial);
  TDownDialog& d = Show();
  Download(WriteFile(""));
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.text, "没有选择文件,无法下载!");
  EXPECT_EQ(box.icon, PromptIcon::None);
  EXPECT_TRUE(d.fileEdit->text().isEmpty());
  EXPECT_FALSE(d.downloadButton->isEnabled());
  EXPECT_EQ(recording.Calls(), 0);
}

TEST_F(DownDialogTest, AFileRemovedAfterItWasChosenIsNamedWithTheReasonAndNothingIsSent) {
  OpenLink(link::kPortUsbPrinter);
  TDownDialog& d = Show();
  const QString path = WriteFile(Pattern(2000), "removed.bin");
  prompter.ChooseFile(path);
  QTest::mouseClick(d.browseButton, Qt::LeftButton);
  QFile::remove(path);
  QTest::mouseClick(d.downloadButton, Qt::LeftButton);
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.caption, "文件下载");
  EXPECT_EQ(box.text, "无法打开文件 " + path + ":文件不存在,无法下载!");
  EXPECT_EQ(box.icon, PromptIcon::Warning);
  EXPECT_EQ(recording.Calls(), 0);
  EXPECT_TRUE(d.downloadButton->isEnabled());
  EXPECT_TRUE(PrinterLink().IsOpen());
}

TEST_F(DownDialogTest, AFailedWriteEndsWithTheBarBackAtZeroAndTheLinkOpen) {
  OpenLink(link::kPortUsbApi);
  TDownDialog& d = Show();
  recording.FailFromWrite(40);
  std::vector<int> bars;
  QObject::connect(d.progressBar, &QProgressBar::valueChanged, [&](int v) { bars.push_back(v); });
  Download(WriteFile(Pattern(5000)));
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.text, "写入数据失败!");
  EXPECT_EQ(box.icon, PromptIcon::None);
  EXPECT_EQ(recording.Written(), Pattern(5000).substr(0, 39 * 50));
  EXPECT_EQ(recording.Calls(), 40);
  EXPECT_EQ(d.progressBar->value(), 0);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.end()[-2], 39);  // where the failed block was
  EXPECT_TRUE(d.downloadButton->isEnabled());
  EXPECT_EQ(d.fileEdit->text().isEmpty(), false);
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_NE(LinkState().UsbHandle, -1);
}

TEST_F(DownDialogTest, AFileShortenedDuringTheDownloadStopsWithABoxThatSaysSo) {
  OpenLink(link::kPortParallel);
  TDownDialog& d = Show();
  const std::string bytes = Pattern(300000);
  const QString path = WriteFile(bytes);
  recording.OnWrite([&](int call) {
    if (call == 5) std::filesystem::resize_file(path.toStdString(), 120500);
  });
  Download(path);
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.text,
            "写入数据失败!文件 " + path +
                " 在下载过程中变短了:开始时有 300000 字节,发送 120000 字节后文件已到末尾。");
  EXPECT_EQ(box.icon, PromptIcon::Warning);
  EXPECT_EQ(recording.Written(), bytes.substr(0, 120000));
  EXPECT_EQ(d.progressBar->value(), 0);
  EXPECT_TRUE(d.downloadButton->isEnabled());
}

TEST_F(DownDialogTest, AUsbDownloadClosesTheLinkAndAsksToReconnect) {
  for (int kind : {link::kPortUsbApi, link::kPortUsbPrinter}) {
    SCOPED_TRACE(kind);
    OpenLink(kind);
    prompter.ClearCalls();
    TDownDialog& d = Show();
    std::vector<int> bars;
    QObject::connect(d.progressBar, &QProgressBar::valueChanged, [&](int v) { bars.push_back(v); });
    Download(WriteFile(Pattern(123456)));
    const PromptCall box = OnlyMessage();
    EXPECT_EQ(box.text, "下载完毕!请重新连接打印机!");
    EXPECT_EQ(box.icon, PromptIcon::Information);
    EXPECT_FALSE(PrinterLink().IsOpen());
    EXPECT_EQ(LinkState().UsbHandle, -1);
    EXPECT_EQ(PrinterLink().Kind(), kind);
    // The bar as the transfer set it, then back to 0 once the box was read.
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars.end()[-2], 100);
    EXPECT_EQ(bars.back(), 0);
    EXPECT_TRUE(d.downloadButton->isEnabled());

    // Pressed again: the link is gone.
    prompter.ClearCalls();
    QTest::mouseClick(d.downloadButton, Qt::LeftButton);
    EXPECT_EQ(OnlyMessage().text, "端口没有打开,请先打开端口!");
  }
}

TEST_F(DownDialogTest, AParallelDownloadLeavesTheLinkOpen) {
  OpenLink(link::kPortParallel);
  TDownDialog& d = Show();
  const std::string bytes = Pattern(99999);
  Download(WriteFile(bytes));
  const PromptCall box = OnlyMessage();
  EXPECT_EQ(box.text, "下载完毕!请执行其他操作!");
  EXPECT_EQ(box.icon, PromptIcon::None);
  EXPECT_TRUE(recording.Written() == bytes);
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_EQ(d.progressBar->value(), 0);
}

// The transfer runs beside the GUI: the bar is painted as it moves, timers
// keep firing, and a click on the dialog meanwhile is dropped, not queued.
TEST_F(DownDialogTest, TheWindowKeepsPaintingAndDropsInputWhileTheFileGoes) {
  OpenLink(link::kPortSerial);
  TDownDialog& d = Show(recording.Io(PrinterLink(), &link::SystemClock()));
  recording.OnWrite([](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
  std::vector<int> barsSeenByTimer;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    barsSeenByTimer.push_back(d.progressBar->value());
    if (ticks == 3)
      QTest::mouseClick(d.browseButton, Qt::LeftButton);  // would open the file dialog
  });
  timer.start(20);
  Download(WriteFile(Pattern(3000)));
  timer.stop();
  EXPECT_EQ(OnlyMessage().text, "下载完毕!请执行其他操作!");
  EXPECT_GE(ticks, 5);
  // Positions in between, not only the start and the end.
  const bool between = std::any_of(barsSeenByTimer.begin(), barsSeenByTimer.end(),
                                   [](int v) { return v > 0 && v < 100; });
  EXPECT_TRUE(between);
  EXPECT_EQ(prompter.Calls().size(), 2u);  // the browse and the end: no second file dialog
}

// Esc while the file goes is dropped with the rest of the input; once the
// download has ended it closes the dialog.
TEST_F(DownDialogTest, EscClosesTheDialogOnlyWhenNoFileIsGoing) {
  OpenLink(link::kPortSerial);
  TDownDialog& d = Show(recording.Io(PrinterLink(), &link::SystemClock()));
  recording.OnWrite([](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
  int escapes = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++escapes;
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  timer.start(5);
  Download(WriteFile(Pattern(3000)));
  timer.stop();
  EXPECT_GT(escapes, 0) << "no Esc came while the file went";
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(OnlyMessage().text, "下载完毕!请执行其他操作!");

  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(DownDialogTest, F1OpensTheHelpFileAndTheDialogStays) {
  ui::testing::HelpCatcher catcher;
  TDownDialog& d = Show();
  QTest::keyClick(d.browseButton, Qt::Key_F1);
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_TRUE(catcher.opened.front().toLocalFile().endsWith("/Lumora.chm"));
  EXPECT_TRUE(d.isVisible());
}

// The real serial data path to the virtual printer: every byte of the file
// arrives, in order, and the serial link stays open.
TEST_F(DownDialogTest, ASerialDownloadArrivesAtTheVirtualPrinterByteForByte) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  UseLinkBackends(link::InstalledLinkBackends());  // the real backends
  ASSERT_TRUE(link::OpenSerial(PrinterLink(), printer.DevicePath(), 115200, 8, 1, kFlowNone, 0))
      << PrinterLink().LastSerialError();
  PrinterLink().SetKind(link::kPortSerial);
  PrinterLink().SetOpen(true);
  // Bytes that are no printer command: no STX or SOH, so nothing is answered.
  std::string bytes = Pattern(20000);
  for (char& c : bytes) {
    if (c == '\x01' || c == '\x02') c = 'x';
  }
  TDownDialog& d = Show(RealIo());
  Download(WriteFile(bytes));
  EXPECT_EQ(OnlyMessage().text, "下载完毕!请执行其他操作!");
  ASSERT_TRUE(printer.WaitForReceived(bytes.size(), std::chrono::seconds(20)));
  EXPECT_TRUE(printer.Received() == bytes) << "the printer received other bytes";
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_EQ(PrinterLink().LimitInForce(), 50000u);
  EXPECT_EQ(d.progressBar->value(), 0);
}

// Renders the dialog with a file chosen and with the bar part-way, for
// scripts/screenshots (KESTRA_SCREENSHOT_DIR) or a temporary folder; the test
// checks only that the pictures could be made.
TEST_F(DownDialogTest, Screenshots) {
  QTemporaryDir scratch;
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  const QString dir = wanted.isEmpty() ? scratch.path() : QString::fromLocal8Bit(wanted);
  ASSERT_TRUE(QDir().mkpath(dir));
  const auto save = [&](QWidget& widget, const char* name) {
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
  };
  TDownDialog& d = Show();
  prompter.ChooseFile(WriteFile("x", "KP420-3.28.fw"));
  QTest::mouseClick(d.browseButton, Qt::LeftButton);
  save(d, "download");
  d.progressBar->setValue(42);
  save(d, "download_running");
}

}  // namespace
}  // namespace kestra::ui::download
