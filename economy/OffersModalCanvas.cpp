/*
 * Appends a copy of each offered product to a growing list, while the two actions are replaced, so
 * they belong to the last product shown.
 */
#include "economy/OffersModalCanvas.h"

#include <string>
#include <utility>

#include "engine/Log.h"

namespace fk {

void OffersModalCanvas::ShowProduct(const AppData::Product& product, std::function<void()> onSuccess,
                                    std::function<void()> onFailure) {
  shown.push_back(product);
  OnSuccess = std::move(onSuccess);
  OnFailure = std::move(onFailure);
  engine::Log::Info("OffersModal: product " + std::to_string(product.id) + " \"" + product.alias + "\"");
}

} // namespace fk
