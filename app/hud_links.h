#pragma once
// What the town HUD needs of the systems above the town, installed with the
// game's services: the red dots' sources (the everyday event, the missions,
// the roulette event's missions), the heart shop's ask-the-club path
// through the town and the options' news lock while the credits show.
void InstallHudLinks();

// The local store's stock when the game runs on its offline server: every
// product the shop sells for money, with its price text, so the ruby tab
// lists its goods and cash packages show their prices and can be bought.
// A product list the run was given stays.
struct OfflineStoreProduct {
  const char* productId;
  float price;  // in dollars, as the receipts carry it
  const char* priceText;
};
inline constexpr OfflineStoreProduct kOfflineStoreProducts[] = {
    {"pomelo.ruby.100", 0.99f, "$0.99"},          {"pomelo.pass.season.1", 9.99f, "$9.99"},
    {"pomelo.pass.clothes.1", 5.99f, "$5.99"},    {"pomelo.package.heart", 4.99f, "$4.99"},
    {"pomelo.package.novice", 1.99f, "$1.99"},    {"pomelo.package.item", 2.99f, "$2.99"},
    {"pomelo.package.match_basic", 0.99f, "$0.99"}, {"pomelo.package.challenge", 1.99f, "$1.99"},
    {"pomelo.clothes.1102", 2.99f, "$2.99"},      {"pomelo.clothes.1201", 1.99f, "$1.99"},
};
void StockOfflineStore();
