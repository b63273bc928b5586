// The user's settings in the window, driven as a technician does: "选项..."
// opens the options form, OK keeps its choices and Cancel does not; the
// link test option presets the port dialog; a port chosen and opened, the
// receive pane shown and the window closed come back in the next window on
// the same settings file; a broken file starts the window as it always
// started. Each test has a settings file of its own, in a fresh folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/option_form.h"
#include "app/start_up.h"
#include "app/user_settings_file.h"
#include "app/user_settings_keeper.h"
#include "link/link.h"
#include "link/link_io.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"
#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {
namespace {

using ui::portset::TSetPort;
using ui::terminal::TMainForm;
using ui::testing::Controls;
using ui::testing::DriveModalDialog;

// What the port dialog shows when it opens.
struct DialogShows {
  int kind = -1;
  QString portName;
  QString baud;
  QString parity;
  QString stopBits;
  bool linkTest = false;
  QString host;
  QString tcpPort;
};

class UserSettingsWindowTest : public ::testing::Test {
 protected:
  UserSettingsWindowTest() { ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1); }
  ~UserSettingsWindowTest() override { ::unsetenv("KESTRA_COM1"); }

  QString SettingsPath() const {
    return QString::fromStdString((folder_.path() / "Kestra" / "kestra.conf").string());
  }

  // A window as the program's start makes it, on a link of its own (a new
  // run has a new link) and the test's settings file.
  struct Run {
    std::unique_ptr<link::Link> link = std::make_unique<link::Link>();
    std::unique_ptr<TMainForm> window;
    ~Run() {
      if (!window) return;
      window->Workers().ReceiveRunning = false;
      window.reset();
    }
  };
  std::unique_ptr<Run> Start() {
    auto run = std::make_unique<Run>();
    run->window = std::make_unique<TMainForm>(link::RealLinkIo(*run->link));
    ConnectAppDialogs(*run->window);
    KeepUserSettings(*run->window, UserSettingsFile(SettingsPath()));
    run->window->show();
    return run;
  }
  // The technician closes the window and answers the exit question OK.
  void Quit(Run& run) {
    prompter_.AnswerOk();
    EXPECT_TRUE(run.window->close());
  }

  // Opens "选项...", lets drive() work the form and close it.
  void WithOptions(TMainForm& window, const std::function<void(TOptionForm&)>& drive) {
    EXPECT_TRUE(DriveModalDialog<TOptionForm>(*Controls(window).optionsAction, drive))
        << "the options form did not open";
  }

  // Opens the port dialog, reads what it offers, and leaves it with Cancel.
  DialogShows PortDialogOffers(TMainForm& window) {
    DialogShows shows;
    EXPECT_TRUE(DriveModalDialog<TSetPort>(
        *Controls(window).portSettingsAction, [&](TSetPort& dialog) {
          shows.kind = dialog.serialRadio->group()->checkedId();
          shows.portName = dialog.portNameList->currentText();
          shows.baud = dialog.baudList->currentText();
          shows.parity = dialog.parityList->currentText();
          shows.stopBits = dialog.stopBitsList->currentText();
          shows.linkTest = dialog.linkTestCheck->isChecked();
          shows.host = dialog.hostEdit->text();
          shows.tcpPort = dialog.tcpPortEdit->text();
          QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        }))
        << "the port dialog did not open";
    return shows;
  }

  test::TempFolder folder_;
  ui::testing::ScriptedPrompter prompter_;
  sim::VirtualPrinter printer_;
};

TEST_F(UserSettingsWindowTest, OptionsItemOpensTheFormModallyOverTheWindow) {
  const auto run = Start();
  QString caption;
  QWidget* owner = nullptr;
  bool modal = false;
  QString note;
  QString language;
  bool linkTest = false;
  WithOptions(*run->window, [&](TOptionForm& form) {
    caption = form.windowTitle();
    owner = form.parentWidget();
    modal = form.isModal();
    note = form.languageNote->text();
    language = form.ComboBox1->currentText();
    linkTest = form.CheckBox1->isChecked();
    QTest::mouseClick(form.cancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(caption, QStringLiteral("选项"));
  EXPECT_EQ(owner, run->window.get());
  EXPECT_TRUE(modal);
  EXPECT_EQ(note, QStringLiteral("语言的更改在下次启动程序时生效。"));
  // With no settings: Chinese, and the link test as the port dialog always had it.
  EXPECT_EQ(language, QStringLiteral("简体中文"));
  EXPECT_TRUE(linkTest);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(UserSettingsWindowTest, OkKeepsTheOptionsAndCancelForgetsThem) {
  const auto run = Start();
  const auto choose = [](TOptionForm& form) {
    form.ComboBox1->setCurrentIndex(1);  // 英文
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  };
  WithOptions(*run->window, [&](TOptionForm& form) {
    choose(form);
    QTest::mouseClick(form.cancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(UserSettingsFile(SettingsPath()).Load(), UserSettings{});

  WithOptions(*run->window, [&](TOptionForm& form) {
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("简体中文")) << "Cancel kept a choice";
    choose(form);
    QTest::mouseClick(form.okButton, Qt::LeftButton);
  });
  const UserSettings saved = UserSettingsFile(SettingsPath()).Load();
  EXPECT_EQ(saved.language, InterfaceLanguage::kEnglish);
  EXPECT_FALSE(saved.linkTestOnOpen);

  WithOptions(*run->window, [&](TOptionForm& form) {
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("英文"));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    QTest::keyClick(&form, Qt::Key_Escape);
  });
}

TEST_F(UserSettingsWindowTest, TheLinkTestOptionPresetsThePortDialog) {
  {
    const auto run = Start();
    EXPECT_TRUE(PortDialogOffers(*run->window).linkTest) << "checked as it always was";
    WithOptions(*run->window, [](TOptionForm& form) {
      QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
      QTest::mouseClick(form.okButton, Qt::LeftButton);
    });
    EXPECT_FALSE(PortDialogOffers(*run->window).linkTest) << "at once, in the same run";
    Quit(*run);
  }
  const auto next = Start();
  EXPECT_FALSE(PortDialogOffers(*next->window).linkTest) << "and in the next run";
}

TEST_F(UserSettingsWindowTest, ThePortTheWindowAndItsPaneComeBackInTheNextRun) {
  QPoint place;
  {
    const auto run = Start();
    ASSERT_TRUE(ui::testing::OpenPortDialogFromTheMenu(*run->window, [](TSetPort& dialog) {
      dialog.portNameList->setEditText(QStringLiteral("com1"));
      dialog.baudList->setCurrentIndex(7);    // 115200
      dialog.parityList->setCurrentIndex(1);  // even
      dialog.stopBitsList->setCurrentIndex(1);
    }));
    ASSERT_TRUE(run->link->IsOpen()) << prompter_.Texts().join('|').toStdString();
    Controls(*run->window).showReceivePaneAction->trigger();
    ASSERT_TRUE(run->window->ReceivePaneShown());
    run->window->move(run->window->pos() + QPoint(-20, -10));
    place = run->window->pos();
    Quit(*run);
  }

  const auto next = Start();
  EXPECT_FALSE(next->link->IsOpen()) << "a new run opens nothing by itself";
  EXPECT_TRUE(next->window->ReceivePaneShown());
  EXPECT_TRUE(Controls(*next->window).receivePanel->isVisible());
  EXPECT_TRUE(next->window->Workers().ReceivePaneShown);
  // The pane can be put away before any port is opened.
  EXPECT_TRUE(Controls(*next->window).showReceivePaneAction->isEnabled());
  EXPECT_EQ(next->window->pos(), place);

  const DialogShows shows = PortDialogOffers(*next->window);
  EXPECT_EQ(shows.kind, link::kPortSerial);
  EXPECT_EQ(shows.portName, QStringLiteral("COM1"));
  EXPECT_EQ(shows.baud, QStringLiteral("115200"));
  EXPECT_EQ(shows.parity, QStringLiteral("偶校验"));
  EXPECT_EQ(shows.stopBits, QStringLiteral("2"));
  EXPECT_TRUE(shows.linkTest);

  // Hidden again, the pane stays hidden in the run after.
  Controls(*next->window).showReceivePaneAction->trigger();
  EXPECT_FALSE(next->window->ReceivePaneShown());
  Quit(*next);
  const auto third = Start();
  EXPECT_FALSE(third->window->ReceivePaneShown());
  EXPECT_FALSE(Controls(*third->window).receivePanel->isVisible());
}

TEST_F(UserSettingsWindowTest, ANetworkPrinterComesBackInTheNextRun) {
  sim::VirtualPrinter networkPrinter{sim::TcpListen{"127.0.0.1", 0}};
  ASSERT_TRUE(networkPrinter.Running()) << networkPrinter.Error();
  {
    const auto run = Start();
    ASSERT_TRUE(ui::testing::OpenPortDialogFromTheMenu(*run->window, [&](TSetPort& dialog) {
      QTest::mouseClick(dialog.networkRadio, Qt::LeftButton, Qt::NoModifier,
                        QPoint(6, dialog.networkRadio->height() / 2));
      dialog.hostEdit->setText(QStringLiteral("127.0.0.1"));
      dialog.tcpPortEdit->setText(QString::number(networkPrinter.TcpPort()));
    }));
    ASSERT_TRUE(run->link->IsOpen()) << prompter_.Texts().join('|').toStdString();
    Quit(*run);
  }
  const auto next = Start();
  const DialogShows shows = PortDialogOffers(*next->window);
  EXPECT_EQ(shows.kind, link::kPortNetwork);
  EXPECT_EQ(shows.host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(shows.tcpPort, QString::number(networkPrinter.TcpPort()));
}

// The port dialog keeps its choice as soon as it closes: a program killed
// afterwards, never asked to close, still offers it next time.
TEST_F(UserSettingsWindowTest, ThePortChoiceIsKeptWhenTheDialogCloses) {
  {
    const auto run = Start();
    ASSERT_TRUE(ui::testing::OpenPortDialogFromTheMenu(
        *run->window, [](TSetPort& dialog) { dialog.baudList->setCurrentIndex(2); }));
    ASSERT_TRUE(run->link->IsOpen());
  }
  const auto next = Start();
  EXPECT_EQ(PortDialogOffers(*next->window).baud, QStringLiteral("9600"));
}

TEST_F(UserSettingsWindowTest, APlaceOffEveryScreenOpensTheWindowWholeOnTheScreen) {
  std::filesystem::create_directories(folder_.path() / "Kestra");
  std::ofstream(folder_.path() / "Kestra" / "kestra.conf") << "[window]\nx=30000\ny=-30000\n";
  const auto run = Start();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = run->window->frameGeometry();
  EXPECT_EQ(frame.right(), area.right()) << "moved back to the right edge";
  EXPECT_EQ(frame.top(), area.top());
}

// A broken file: every value in it is garbage, and the window, the options
// and the port dialog are what they are without any file.
TEST_F(UserSettingsWindowTest, ABrokenSettingsFileStartsTheWindowAsWithNone) {
  DialogShows withNone;
  QPoint placeWithNone;
  {
    const auto run = Start();
    withNone = PortDialogOffers(*run->window);
    placeWithNone = run->window->pos();
  }
  std::filesystem::create_directories(folder_.path() / "Kestra");
  std::ofstream(folder_.path() / "Kestra" / "kestra.conf")
      << "[options]\nlanguage=fr\nlinkTestOnOpen=maybe\n"
         "[port]\nkind=modem\nbaud=300\nparity=?\n"
         "[window]\nx=left\ny=12\nreceivePaneShown=2\n"
         "\x01\x02 garbage \xff\n";
  const auto run = Start();
  EXPECT_EQ(run->window->pos(), placeWithNone);
  EXPECT_FALSE(run->window->ReceivePaneShown());
  EXPECT_FALSE(Controls(*run->window).showReceivePaneAction->isEnabled());
  const DialogShows shows = PortDialogOffers(*run->window);
  EXPECT_EQ(shows.kind, withNone.kind);
  EXPECT_EQ(shows.portName, QStringLiteral("COM1"));
  EXPECT_EQ(shows.baud, QStringLiteral("38400"));
  EXPECT_EQ(shows.baud, withNone.baud);
  EXPECT_EQ(shows.parity, withNone.parity);
  EXPECT_TRUE(shows.linkTest);
  WithOptions(*run->window, [](TOptionForm& form) {
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("简体中文"));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    QTest::mouseClick(form.cancelButton, Qt::LeftButton);
  });
  EXPECT_TRUE(prompter_.Calls().empty()) << "nothing to tell the technician";
}

}  // namespace
}  // namespace kestra::app
