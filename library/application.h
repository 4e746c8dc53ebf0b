#pragma once

// The QApplication the report windows need: the host's when it has one, otherwise one the
// library makes. Throws, rather than letting Qt abort the host, when there is no display.
void EnsureApplication();

// Releases the QApplication the library made, if it made one.
void ReleaseApplication();
