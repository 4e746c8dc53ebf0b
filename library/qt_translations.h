#pragma once

// Qt's own texts (print dialog, message-box buttons, file questions) in Brazilian
// Portuguese, installed on the running QApplication, the library's or the host's.
void InstallQtTranslations();

// Takes them off again before the library goes, so the host keeps no translator of ours.
void RemoveQtTranslations();
