// The options form: a language choice and whether a port is checked when it
// is opened. Nothing in the program opens it or reads it: the interface is
// always Chinese and the port dialog's own check box decides the check. It is
// kept, fully built, for a later release that offers it.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kestra::app {

class TOptionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
};

}  // namespace kestra::app
