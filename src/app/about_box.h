// The About box: the program's name, its version and a copyright line beside
// a small picture, and an OK button. Opened modally from the main window's
// "关于..." item, closed with Enter or the button.
//
// Controls sit at the places the box was designed with (a 437 x 135 client
// area); a label grows beyond its design width only where its text would
// otherwise be cut off by the larger Chinese fonts of a Linux desktop.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kestra::app {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* framePanel = nullptr;        // Panel1
  QLabel* pictureLabel = nullptr;      // Image1
  QLabel* programNameLabel = nullptr;  // Version
  QLabel* versionLabel = nullptr;      // Label1
  QLabel* copyrightLabel = nullptr;    // Label3
  QPushButton* okButton = nullptr;     // OKButton
};

// The 73 x 17 picture of pictureLabel: a strip of barcode bars, drawn here so the
// program carries no image files of anyone else's.
QPixmap AboutPicture();

}  // namespace kestra::app
