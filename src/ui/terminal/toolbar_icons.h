// The 32 x 32 pictures of the image tool bar, drawn with QPainter at start so
// that the program carries no bitmap files. Each picture is a plain symbol a
// technician recognises at a glance (arrows for the pages, a folder, a disk, a
// connector, a paper plane, a gear, a download tray, the two pane switches).
#pragma once

#include <QIcon>

namespace kestra::ui::terminal {

enum class ToolbarPicture {
  kPrevious,
  kNext,
  kOpen,
  kSave,
  kPortSettings,
  kSend,
  kDeviceSettings,
  kDownload,
  kHideReceivePane,
  kShowReceivePane,
};

QIcon ToolbarIcon(ToolbarPicture picture);

}  // namespace kestra::ui::terminal
