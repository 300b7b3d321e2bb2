/*
 * Keeps one set of instances in two collections, one by key in number order and one by number. Add
 * and remove must change both, or a lookup by key and one by number would disagree. The default
 * methods answer Nothing or do nothing where there is no match, while the shared facet goes to the
 * collections or to remove directly, so that the error reaches its caller.
 */
#include "instances/Instances.h"

#include "instances/Instance.h"
#include "keyed_items.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The prefix makes the key a text, so number 12 is looked up as I12 and not taken as position 12.
com::Variant number_key(const com::Variant &number) { return com::Variant("I" + com::CStr(number)); }

bool holds(com::Collection &items, const std::string &key) {
  return item_or_nothing<qv::I_Instance>(items, com::Variant(key)) != nullptr;
}

}  // namespace

std::string Instances::unique_key(const std::string &key) {
  if (!holds(*by_key_, key)) return key;
  // The key with the count may be taken too (Tank and Tank_3 in three): counting on finds a free
  // one, where a second key of one name would fail the add and lose the instance.
  std::string unique;
  // With Tank, Tank_3 and one more instance listed, adding Tank tries Tank_3, finds it taken and
  // returns Tank_4. The loop ends because a finite list cannot hold every suffix.
  for (int64_t suffix = get_Count();; ++suffix) {
    unique = key + "_" + std::to_string(suffix);
    if (!holds(*by_key_, unique)) return unique;
  }
}

// Among the numbers 1, 3 and 5, number 4 belongs before position 3, where the first larger number
// stands; number 6 finds none and gives 0. The scan counts on the list being in ascending order.
int32_t Instances::position_for(int32_t number) {
  for (int32_t position = 1; position <= get_Count(); ++position) {
    if (item_at<qv::I_Instance>(*by_key_, com::Variant(position))->get_InstanceNumber() > number) return position;
  }
  return 0;
}

com::Ptr<qv::I_Instance> Instances::Add(const std::string &key, int32_t number, const std::string &base_name,
                                        const std::string &description, int32_t disabled) {
  // Checked first so that both indexes keep holding the same instances.
  com::Variant by_number = number_key(com::Variant(number));
  // A taken number is refused, whereas a taken key is only altered by unique_key.
  if (item_or_nothing<qv::I_Instance>(*by_number_, by_number)) com::raise(com::err::duplicate_key);

  com::Ptr<Instance> instance = com::make<Instance>();
  std::string unique = unique_key(key);
  instance->put_InstanceDisabled(disabled);
  instance->put_InstanceKey(unique);
  instance->put_InstanceDescription(description);
  instance->put_InstanceBaseName(base_name);
  instance->put_InstanceNumber(number);
  instance->put_NewInstanceDescription(std::string(no_value_marker));

  com::Variant item(instance->dispatch());
  // Worked out before the insertion, while the list does not yet hold the new instance.
  int32_t before = position_for(number);
  by_key_->Add(item, com::Variant(unique), before == 0 ? com::Variant::missing() : com::Variant(before));
  by_number_->Add(item, by_number);
  return instance;
}

com::Ptr<qv::I_Instance> Instances::get_Item(const com::Variant &index) {
  return item_or_nothing<qv::I_Instance>(*by_key_, index);
}

// The lookup raises before either index is touched, so a wrong key or position changes nothing.
// The pointer taken here also keeps the instance alive for the identity search once the first
// index has let it go.
void Instances::remove(const com::Variant &index) {
  com::Ptr<qv::I_Instance> instance = item_at<qv::I_Instance>(*by_key_, index);
  by_key_->Remove(index);
  // Found by identity: a client may have changed the instance's number since it was added.
  for (int32_t position = 1; position <= by_number_->get_Count(); ++position) {
    if (com::same_object(item_at<qv::I_Instance>(*by_number_, com::Variant(position)), instance)) {
      by_number_->Remove(com::Variant(position));
      return;
    }
  }
}

// Same removal as the shared one, with its errors swallowed.
void Instances::Remove(const com::Variant &index) {
  try {
    remove(index);
  } catch (const com::Error &) {
    // Nothing to remove.
  }
}

// Reads the last position and does not search for a maximum, so it relies on the ascending order
// that Add sets up. An empty list gives 0.
int32_t Instances::LastInstanceNumber() {
  if (get_Count() == 0) return 0;
  return item_at<qv::I_Instance>(*by_key_, com::Variant(get_Count()))->get_InstanceNumber();
}

// Searches by the number the instance was added under. A value that cannot be turned into a text
// key also gives Nothing, because the conversion is inside the try.
com::Ptr<qv::I_Instance> Instances::get_ItemByIndex(const com::Variant &number) {
  try {
    return item_at<qv::I_Instance>(*by_number_, number_key(number));
  } catch (const com::Error &) {
    return nullptr;
  }
}

com::Ptr<qv::IAOInstance> Instances::Shared::Add(const std::string &key, int32_t number,
                                                 const std::string &base_name, const std::string &description,
                                                 int32_t disabled) {
  return com::query<qv::IAOInstance>(list_.Add(key, number, base_name, description, disabled));
}

com::Ptr<qv::IAOInstance> Instances::Shared::get_Item(const com::Variant &index) {
  // Goes past the default get_Item, which would hide the error for a missing instance.
  return item_at<qv::IAOInstance>(*list_.by_key_, index);
}

void Instances::Shared::Unused() { enumeration_not_provided(); }

com::Ptr<qv::IAOInstance> Instances::Shared::get_ItemByIndex(const com::Variant &number) {
  return item_at<qv::IAOInstance>(*list_.by_number_, number_key(number));
}

}  // namespace templatelib
