#pragma once

#include <QIcon>

// The pictures of the tool-bar buttons, the same in every window: a page under a
// magnifying glass for "Visualiza", a printer for "Imprime", a door out for "Sair".
// Drawn here, so they need no icon theme on the machine.
QIcon PreviewPicture();
QIcon PrintPicture();
QIcon ClosePicture();
