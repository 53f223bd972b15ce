#pragma once
// Dialog 299 "Explanation of Concordance View": what the concordance view needs and where
// its files come from; and in the same box, what the Latin word index covers.

class QWidget;

namespace kelidon::wordindex::gui {

// Shows the explanation modally until "Close".
void ShowConcordanceExplanation(QWidget* parent);
// The same box, captioned "Explanation of Latin Word Index", on the Latin index and its
// sample.
void ShowLatinIndexExplanation(QWidget* parent);

}  // namespace kelidon::wordindex::gui
