#pragma once
// The desktop's own texts in Indonesian: the buttons of the message boxes
// ("Ya", "Tidak", "Batal" ...), the file dialogs ("Lihat di:", "Nama file:",
// "Jenis file:" ...) and the edit menus of the boxes. Qt's own Indonesian
// translation is used where the system has one; the table of this layer
// answers every text it lacks (Debian ships none).
#include <QString>

namespace platformtexts {

// Installs both on the running application (once; later calls do nothing).
void install();
// The Indonesian text of one of Qt's own texts, or an empty text when the
// table has none.
QString indonesian(const char *context, const char *sourceText);

} // namespace platformtexts
