// TDownDialog: sends one whole file to the printer over the open link and
// shows the progress in a bar.
//
// The user browses for a file ("浏览") and presses "下载". The transfer itself
// is the core's (link/file_download.h): it runs on a thread of its own while
// the dialog keeps painting the bar and drops the user's input, so that a
// serial download of several minutes never leaves a frozen window, and the
// close box cannot pull the dialog from under it. The dialog only words the
// outcome, in boxes titled "文件下载" through the prompter in force.
//
// After a complete download over USB the link is closed and the user is asked
// to connect again; a failed one leaves the link open and "下载" enabled, so
// the same file can be sent again.
#pragma once

#include <QDialog>

#include "link/file_download.h"
#include "link/workers.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kestra::ui::download {

class TDownDialog : public QDialog {
  Q_OBJECT

 public:
  // The link is the one the dialog writes to: the main window's, or a test's.
  TDownDialog(QWidget* parent, link::LinkIo linkIo);

  // The controls; each objectName is written beside its member.
  QLineEdit* fileEdit = nullptr;          // EtDownFile
  QPushButton* browseButton = nullptr;    // Button1 "浏览"
  QPushButton* downloadButton = nullptr;  // BtDownLoad "下载"
  QProgressBar* progressBar = nullptr;    // ProcessBar

 public slots:
  void Button1Click();
  void BtDownLoadClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShortCut();
  void ReportOutcome(const link::DownloadResult& result, const QString& path);
  void Message(const QString& text, bool informationIcon);

  link::LinkIo linkIo_;
};

// The main window's hook for "下载文件": the dialog owned by parent, modal,
// destroyed when it closes.
void ShowFileDownload(QWidget* parent, const link::LinkIo& linkIo);

}  // namespace kestra::ui::download
