// The icon provider of the demo's file-system models.
#pragma once

#include <QAbstractFileIconProvider>
#include <QObject>

class QFileSystemModel;

namespace vexolin {

// Tells a file's type and icon by its name and its kind alone, and never
// opens the file. The model's own provider reads the start of every file of
// a folder it lists, shown or filtered out, to tell the type by the content,
// and does so in the window's thread: a file whose read waits, such as
// /proc/kmsg, would stop the window for good, and a slow disk would slow it.
//
// Icons and types are those of the MIME type that the name suggests, where
// the model's own provider would open the file: the icon theme's icon for the
// type, else for the type's generic icon name, as the desktop's file icons
// are. Drives and folders, and the type of anything but a plain file, which
// it tells without opening a file, are left to it. So the lists look as they
// did, but for files whose content alone told their type.
class TNameIconProvider : public QObject, public QAbstractFileIconProvider {
public:
  // Becomes the model's icon provider, and goes with the model. Given before
  // the model lists a folder, it is the only provider that the model uses.
  explicit TNameIconProvider(QFileSystemModel* model);

  using QAbstractFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace vexolin
