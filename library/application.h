#pragma once

// The QApplication the report windows need: the host's when it has one, otherwise one the
// library makes on a platform that answers. Throws, rather than letting Qt abort the host,
// when there is no usable display or the host's application lives on another thread.
void EnsureApplication();

// Releases the QApplication the library made, if it made one.
void ReleaseApplication();

