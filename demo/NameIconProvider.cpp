#include "NameIconProvider.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QStyle>

namespace vexolin {

namespace {

// The type by name and status: the database looks at a file's status for
// folders, devices, FIFOs and sockets, and at nothing but the name of any
// other file. A link that leads nowhere has no status of its own to show.
QMimeType NameType(const QFileInfo& info) {
  const QMimeDatabase database;
  if (info.isSymLink() && !info.exists()) return database.mimeTypeForName(QStringLiteral("inode/symlink"));
  return database.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

QIcon ThemeIcon(const QMimeType& type) {
  for (const QString& name : {type.iconName(), type.genericIconName()})
    if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return {};
}

QIcon StyleIcon(QStyle::StandardPixmap icon) { return QApplication::style()->standardIcon(icon); }

}  // namespace

// The model asks its provider in the window's thread only, never from the
// thread that lists its folders, so a child of the model is there for as long
// as the model can ask.
TNameIconProvider::TNameIconProvider(QFileSystemModel* model) : QObject(model) { model->setIconProvider(this); }

QIcon TNameIconProvider::icon(const QFileInfo& info) const {
  if (info.isRoot()) return icon(Drive);
  if (info.isDir()) return info.isSymLink() ? StyleIcon(QStyle::SP_DirLinkIcon) : icon(Folder);
  if (const QIcon themed = ThemeIcon(NameType(info)); !themed.isNull()) return themed;
  return info.isSymLink() ? StyleIcon(QStyle::SP_FileLinkIcon) : icon(File);
}

QString TNameIconProvider::type(const QFileInfo& info) const {
  // The names that the model's own provider gives drives and folders.
  if (info.isRoot()) return QApplication::translate("QAbstractFileIconProvider", "Drive");
  if (info.isDir()) return QApplication::translate("QAbstractFileIconProvider", "Folder");
  const QMimeType type = NameType(info);
  return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace vexolin
