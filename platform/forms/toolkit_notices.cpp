/*
 * Filters one notice out of Qt's messages by its opening words.
 */
#include "toolkit_notices.h"

#include <QString>
#include <QtGlobal>

namespace forms {

namespace {

QtMessageHandler previousHandler = nullptr;

void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    previousHandler(type, context, message);
}

} // namespace

void DropRuntimeFolderNotice() {
    // A second installation would store the filter as its own predecessor, and it would call
    // itself without end.
    if (previousHandler) return;
    previousHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
}

} // namespace forms
