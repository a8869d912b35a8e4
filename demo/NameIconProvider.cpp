#include "NameIconProvider.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>

namespace vexolin {

namespace {

// The MIME type by the name alone; the status tells FIFOs, sockets and
// devices, and nothing is opened.
QMimeType NameType(const QFileInfo& info) {
  return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

}  // namespace

// The model asks its provider in the window's thread only, never from the
// thread that lists its folders, so a child of the model is there for as long
// as the model can ask.
TNameIconProvider::TNameIconProvider(QFileSystemModel* model) : QObject(model) { model->setIconProvider(this); }

// The model's own provider opens the file for the icon of anything but a
// drive, a folder or a FIFO, socket or device: a plain file, and a link that
// it cannot follow. As the desktops' file icons that it falls back on, the
// icon is the theme's for the type, else the one for its generic icon name;
// without either, the model shows its icon for a file.
QIcon TNameIconProvider::icon(const QFileInfo& info) const {
  if (info.isRoot() || info.isDir()) return QAbstractFileIconProvider::icon(info);
  const QMimeType type = NameType(info);
  const QIcon own = QIcon::fromTheme(type.iconName());
  return own.isNull() ? QIcon::fromTheme(type.genericIconName()) : own;
}

// The model's own provider opens only plain files for their type.
QString TNameIconProvider::type(const QFileInfo& info) const {
  if (!info.isFile() || info.isRoot()) return QAbstractFileIconProvider::type(info);
  const QMimeType type = NameType(info);
  return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace vexolin
