/*
 * Builds the local advert network and the local store review, and hands each to the caller to own.
 * Both are seeded from the options' seed XORed with a constant of their own, then given their
 * sprites. The advert network also gets its cards, made from the campaign regions plus one fixed
 * challenge card.
 */
#include "app/LocalStores.h"

#include "engine/ui/SpriteLibrary.h"
#include "play/LevelTemplate.h"
#include "scenes/GameContent.h"

namespace kemet {

namespace {

// Their own streams of the run's seed, so adverts and reviews never shift another draw.
constexpr uint64_t kAdvertStream = 0xad5;
constexpr uint64_t kReviewStream = 0x4e7;

std::vector<AdvertCard> AdvertCards(const GameContent& content, const engine::SpriteLibrary& sprites) {
    std::vector<AdvertCard> cards;
    for (const CampaignRegionRecord& region : content.campaign.regions) {
        const LevelRecord* level = content.Level(region.levelID);
        // A region whose levelID finds no level has no name to show, so it gets no card.
        if (!level) continue;
        AdvertCard card;
        card.titleKey = level->data.levelName;
        card.lineKey = "ads.regionLine";
        card.lineArgKey = level->data.levelName;
        card.picture = sprites.Get("campaign_map");
        // Each map cell is 7 units wide and high here. The marker's lift below divides by the same
        // scaled height, so these factors must change together.
        card.pictureSize = {kCampaignMapWidth * 7.0f, kCampaignMapHeight * 7.0f};
        card.marker = sprites.Get("map_marker");
        // A fraction of the picture: adding 0.5 aims at the middle of the cell, so column 0 gives
        // half a cell, not the left edge.
        card.markerAt = {(region.site.x + 0.5f) / kCampaignMapWidth,
                         (region.site.y + 0.5f) / kCampaignMapHeight};
        // Its tip on the site.
        card.markerAt.y -= 22.0f / (kCampaignMapHeight * 7.0f);
        card.markerSize = {35, 49};
        cards.push_back(std::move(card));
    }
    AdvertCard challenge;
    challenge.titleKey = "ads.challengeTitle";
    challenge.lineKey = "ads.challengeLine";
    challenge.picture = sprites.Get("title_backdrop");
    challenge.pictureSize = {480, 320};
    challenge.marker = sprites.Get("ticket");
    challenge.markerAt = {0.5f, 0.62f};
    challenge.markerSize = {128, 128};
    cards.push_back(std::move(challenge));
    return cards;
}

}  // namespace

LocalAdvertisingSettings::Forced ForcedAdvertPath(const Options& options) {
    using Forced = LocalAdvertisingSettings::Forced;
    if (!options.ads) return Forced::None;
    if (*options.ads == "fail") return Forced::Fail;
    if (*options.ads == "skip") return Forced::Skip;
    return Forced::Complete;
}

std::unique_ptr<LocalAdvertising> MakeLocalAdvertising(const Options& options, const GameContent& content,
                                                       const engine::SpriteLibrary& sprites) {
    LocalAdvertisingSettings settings;
    settings.forced = ForcedAdvertPath(options);
    // Without --seed the value is 0 and the network gets 0xad5 itself on each run; with --seed 1
    // it gets 0xad4.
    auto ads = std::make_unique<LocalAdvertising>(settings, options.seed.value_or(0) ^ kAdvertStream);
    ads->SetFilms(AdvertCards(content, sprites),
                  {sprites.Get("advert_frame"), sprites.Get("close"), sprites.Get("advert_badge")});
    return ads;
}

std::unique_ptr<LocalStoreReview> MakeLocalStoreReview(const Options& options,
                                                       const engine::SpriteLibrary& sprites) {
    auto review = std::make_unique<LocalStoreReview>(LocalStoreReviewSettings{},
                                                     options.seed.value_or(0) ^ kReviewStream);
    review->SetLook({sprites.Get("panel_blue"), sprites.Get("button")});
    return review;
}

}  // namespace kemet
