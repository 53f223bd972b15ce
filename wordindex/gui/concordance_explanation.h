#pragma once
// Dialog 299 "Explanation of Concordance View": what the concordance view needs and where
// its files come from.

class QWidget;

namespace kelidon::wordindex::gui {

// Shows the explanation modally until "Close".
void ShowConcordanceExplanation(QWidget* parent);

}  // namespace kelidon::wordindex::gui
