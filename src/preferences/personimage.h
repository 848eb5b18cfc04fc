#pragma once

// "Person-16pt": the small generic picture of a person that stands for an image column where
// no real picture is at hand (the column editor, the preview).

#include <QImage>

QImage personImage16pt();
