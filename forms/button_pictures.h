#pragma once

#include <QIcon>

// The pictures of the tool-bar buttons, the same in every window: the desktop's icon
// theme's where it has them, else drawn here: a page under a magnifying glass for
// "Visualiza", a printer for "Imprime", a door out for "Sair".
QIcon PreviewPicture();
QIcon PrintPicture();
QIcon ClosePicture();
