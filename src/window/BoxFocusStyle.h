#pragma once

class QStyle;

// A check box whose caption lies beyond its width shows its keyboard focus around the box itself, as the
// buttons show theirs; everything else is drawn by base, which the returned style takes over.
QStyle* MakeBoxFocusStyle(QStyle* base);
