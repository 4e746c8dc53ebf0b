#pragma once

#include <QIcon>

// The pictures of the buttons, the same in every window: the desktop's icon theme's where
// it has them, else drawn here to read on light and dark palettes alike: a page under a
// magnifying glass for "Visualiza", a printer for "Imprime", a door out for "Sair", arrows
// for the first, previous, next and last page.
QIcon PreviewPicture();
QIcon PrintPicture();
QIcon ClosePicture();
QIcon FirstPagePicture();
QIcon PriorPagePicture();
QIcon NextPagePicture();
QIcon LastPagePicture();
