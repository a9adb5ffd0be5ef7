#pragma once

#include "platform/core/Task.h"
#include "platform/core/Website.h"

#include <QUrl>

// What the desktop opens for Tavlin: its web site, and the folder where the
// reminders live, each with the desktop's handler.
namespace tavlin::platform {

QUrl websiteUrl();
// What Tavlin says where nothing opened the web site.
QString websiteUnopenedText();

// The reminders outside Tavlin: the first reminders folder (remindersRoots),
// which the desktop shows in its application for folders.
QUrl remindersFolderUrl();

// Opens `url` with the desktop's handler for it (gio open): true once that
// handler has been started with it, false when none is set up for it (no
// web browser for a web address), so that the caller can say so.
Task<bool> openUrl(const QUrl& url);

// Opens a local folder in the desktop's default application for folders
// (gio open): true once that application has been started with it. Where
// the desktop names none, nothing opens (no web browser stands in) and the
// answer is false.
Task<bool> openFolder(const QUrl& folder);

}  // namespace tavlin::platform
