// The icon provider of the demo's file-system models.
#pragma once

#include <QFileIconProvider>
#include <QObject>

class QFileSystemModel;

namespace vexolin {

// Tells a file's type and icon by its name and its kind alone, and never
// opens the file. The model's own provider reads the start of every file of
// a folder it lists, shown or filtered out, to tell the type by the content,
// and does so in the window's thread: a file whose read waits, such as
// /proc/kmsg, would stop the window for good, and a slow disk would slow it.
//
// Folders, links, FIFOs, sockets and devices are told apart by the file's
// status; other files by the MIME type that their name suggests. The icon is
// the theme's icon for that type where the theme has one, else the style's
// icon for a folder or a file.
class TNameIconProvider : public QObject, public QFileIconProvider {
public:
  // Becomes the model's icon provider, and goes with the model. Given before
  // the model lists a folder, it is the only provider that the model uses.
  explicit TNameIconProvider(QFileSystemModel* model);

  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace vexolin
