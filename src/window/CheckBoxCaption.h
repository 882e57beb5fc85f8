#pragma once

class QAbstractButton;
class QLabel;

// Makes a label the caption of a check box: a left click on the label clicks the box, as the box's own text
// would. The box does the rest (its state, its clicked signal).
void MakeCaptionOf(QLabel* caption, QAbstractButton* box);
