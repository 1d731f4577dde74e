#pragma once
// What the menu asks of the platform's store and advert network: the advert offer (its button beside
// Settings and its panel) and the review request after the first regions are won.
namespace kemet {

struct MenuBuild;

void BuildAdPanel(MenuBuild& b);
void AddReviewRequest(MenuBuild& b);

}  // namespace kemet
