#pragma once

// Qt's own texts (print dialog, message-box buttons, file questions) in Brazilian
// Portuguese, installed on the running QApplication, the library's or the host's.
void InstallQtTranslations();

// Takes them off again once the last report window has gone, so the host keeps no
// translator of ours.
void RemoveQtTranslations();
