// platform/physics — trigger pairs of spheres and boxes standing alone, found without Bullet.
//
// A crowd of pets is mostly such pairs: every sight sphere over the other pets' heads, every head
// over the body boxes and the other heads. Bullet would keep a pair, a manifold and a narrow-phase
// call for each of them every step, and our scan would look each one up again. Here the broadphase
// is told never to make them (PairFilter), and each step one sweep along x over those colliders
// finds the touching pairs in key order, which a merge with the last step's list turns into
// enters, stays and exits.
//
// Touching is decided as Bullet's algorithms for the two shapes decide it: two spheres when their
// centres are no farther apart than the radii, a sphere and a box by the same measure as
// TriggerSphereBox, both from the objects' transforms in the broadphase.
#include <algorithm>
#include <array>
#include <bit>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {

// Our rows of bits stay small up to this many colliders; a larger crowd sorts a list instead.
constexpr size_t kMaxRows = 2048;

// `distance2`: the square of the distance between the two centres, as Bullet measures it.
bool Touches(const SweepEntry& a, const SweepEntry& b, btScalar distance2) {
    const bool aSphere = a.code & 1, bSphere = b.code & 1;
    if (aSphere && bSphere) return btSqrt(distance2) <= a.reach + b.reach;
    const SweepEntry& sphere = aSphere ? a : b;
    const SweepEntry& box = aSphere ? b : a;
    const auto& shape = *static_cast<const btBoxShape*>(box.st->active);
    return MeasureSphereBox(sphere.centre, sphere.reach, box.st->object->getWorldTransform(), shape, false).distance <= 0;
}

// Whether `self`'s contact tags let `other` pair with it.
bool Lets(const ColliderState& self, const ColliderState& other) {
    if (self.acceptAll) return true;
    if (self.acceptExact && other.tagId < 64) return (self.acceptMask >> other.tagId) & 1;
    return self.collider->AcceptsContactWith(other.collider->gameObject());
}

}  // namespace

btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    hidden_.push_back(0);
    stale_ = true;
    return m;
}

void Dispatcher::releaseManifold(btPersistentManifold* m) {
    // Bullet moves its last manifold into the gap: so do we.
    const size_t at = static_cast<size_t>(m->m_index1a);
    hidden_[at] = hidden_.back();
    hidden_.pop_back();
    stale_ = true;
    btCollisionDispatcher::releaseManifold(m);
}

void Dispatcher::Hide(btPersistentManifold* m) {
    hidden_[static_cast<size_t>(m->m_index1a)] = 1;
    stale_ = true;
}

void Dispatcher::Refresh() const {
    if (!stale_) return;
    stale_ = false;
    shown_.clear();
    for (size_t i = 0; i < hidden_.size(); ++i)
        if (!hidden_[i]) shown_.push_back(m_manifoldsPtr[static_cast<int>(i)]);
}

int Dispatcher::getNumManifolds() const {
    Refresh();
    return static_cast<int>(shown_.size());
}
btPersistentManifold* Dispatcher::getManifoldByIndexInternal(int i) {
    Refresh();
    return shown_[static_cast<size_t>(i)];
}
const btPersistentManifold* Dispatcher::getManifoldByIndexInternal(int i) const {
    Refresh();
    return shown_[static_cast<size_t>(i)];
}
btPersistentManifold** Dispatcher::getInternalManifoldPointer() {
    Refresh();
    return shown_.empty() ? nullptr : shown_.data();
}

std::uint32_t PhysicsWorldImpl::TagId(const std::string& tag) {
    auto [it, added] = tagIds.try_emplace(tag, static_cast<std::uint32_t>(tagIds.size()));
    return it->second;
}

void PhysicsWorldImpl::MarkOwn(ColliderState& st) {
    const Collider& c = *st.collider;
    st.own = c.kind_ == Collider::Kind::Sphere ? ColliderState::Own::Sphere
             : c.kind_ == Collider::Kind::Box  ? ColliderState::Own::Box
                                               : ColliderState::Own::None;
    st.ownTrigger = c.IsTrigger();
    st.tagName = c.gameObject().Tag();
    st.tagId = TagId(st.tagName);
    st.acceptAll = c.ContactTags().empty();
    st.acceptExact = true;
    st.acceptMask = 0;
    for (const std::string& t : c.ContactTags()) {
        const std::uint32_t id = TagId(t);
        if (id < 64)
            st.acceptMask |= std::uint64_t{1} << id;
        else
            st.acceptExact = false;
    }
}

bool PhysicsWorldImpl::Live(const ContactKey& key) {
    if (contacts.Has(key)) return true;
    auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                               [](const TriggerPair& p, const ContactKey& k) { return p.key < k; });
    return it != triggerPairs.end() && it->key == key;
}

void PhysicsWorldImpl::FindTriggerPairs() {
    sweep.clear();
    for (auto& up : colliders) {
        ColliderState& st = *up;
        if (!st.inWorld || st.own == ColliderState::Own::None || !st.collider->Started()) continue;
        const std::string& tag = st.collider->gameObject().Tag();
        if (tag != st.tagName) {
            st.tagName = tag;
            st.tagId = TagId(tag);
        }
        SweepEntry s;
        s.st = &st;
        s.centre = st.object->getWorldTransform().getOrigin();
        if (st.own == ColliderState::Own::Sphere)
            s.reach = static_cast<const btSphereShape*>(st.active)->getRadius();
        else
            s.reach = static_cast<const btBoxShape*>(st.active)->getHalfExtentsWithMargin().length();
        const btScalar loose = s.reach * 1.001f + 1e-4f;
        s.lo = s.centre.x() - loose;
        s.hi = s.centre.x() + loose;
        s.index = static_cast<std::uint32_t>(sweep.size());
        s.code = OwnCode(st);
        s.slow = st.tagId >= 64 || !st.acceptExact;
        s.tagBit = st.tagId < 64 ? std::uint64_t{1} << st.tagId : 0;
        s.accept = st.acceptAll ? ~std::uint64_t{0} : st.acceptMask;
        s.seq = st.seq;
        s.hearsStay = HearsStay(st);
        sweep.push_back(s);
    }
    const size_t n = sweep.size();
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = {sweep[i].lo, static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end());
    // Without contact tags anywhere every pair passes the tag test; a collider whose tags do not
    // fit the masks passes it here and is judged the long way below.
    const bool filtered = filteredColliders > 0;
    bool anySlow = false;
    for (auto* v : {&xLo, &xHi, &xX, &xY, &xZ, &xReach, &xRadius}) v->resize(n);
    xCode.resize(n);
    xTag.resize(n);
    xAccept.resize(n);
    xIndex.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const SweepEntry& e = sweep[order[k].second];
        xLo[k] = e.lo;
        xHi[k] = e.hi;
        xX[k] = e.centre.x();
        xY[k] = e.centre.y();
        xRadius[k] = e.reach;
        xZ[k] = e.centre.z();
        xReach[k] = e.reach * 1.001f + 1e-4f;
        xCode[k] = static_cast<std::uint8_t>(e.code);
        const bool slow = filtered && e.slow;
        anySlow |= slow;
        xTag[k] = !filtered || slow ? ~std::uint64_t{0} : e.tagBit;
        xAccept[k] = !filtered || slow ? ~std::uint64_t{0} : e.accept;
        xIndex[k] = e.index;
    }
    // Colliders fall into a few kinds by shape, trigger and tags (sights, heads, body boxes,
    // waypoints...); only kinds that may pair are swept against each other, so that a crowd of
    // sights never weighs one sight against another.
    size_t kindCount = 0;
    for (size_t k = 0; k < n; ++k) {
        size_t kind = 0;
        while (kind < kindCount && (kinds[kind].code != xCode[k] || kinds[kind].tag != xTag[k] ||
                                    kinds[kind].accept != xAccept[k]))
            ++kind;
        if (kind == kindCount) {
            if (kindCount == kinds.size()) kinds.emplace_back();
            kinds[kind].code = xCode[k];
            kinds[kind].tag = xTag[k];
            kinds[kind].accept = xAccept[k];
            kinds[kind].members.clear();
            ++kindCount;
        }
        kinds[kind].members.push_back(static_cast<std::uint32_t>(k));  // by lo, as k rises
    }

    const bool rows = n <= kMaxRows;
    words = (n + 63) / 64;
    if (rows)
        touching.assign(n * words, 0);
    else
        touchingList.clear();
    // p and q are places in the order by lo, p before q, and their x spans meet.
    const btScalar *X = xX.data(), *Y = xY.data(), *Z = xZ.data(), *R = xReach.data(), *radius = xRadius.data();
    const std::uint8_t* code = xCode.data();
    const std::uint32_t* index = xIndex.data();
    auto weigh = [&](std::uint32_t p, std::uint32_t q) {
        const btScalar r = R[p] + R[q];
        const btScalar dy = Y[p] - Y[q], dz = Z[p] - Z[q];
        if (std::fabs(dy) > r || std::fabs(dz) > r) return;
        const btScalar dx = X[p] - X[q];
        // As Bullet's vectors square a distance.
        const btScalar distance2 = (dx * dx + dy * dy) + dz * dz;
        if (distance2 > r * r) return;
        if (anySlow) {
            const SweepEntry& a = sweep[index[p]];
            const SweepEntry& b = sweep[index[q]];
            if ((a.slow || b.slow) && (!Lets(*a.st, *b.st) || !Lets(*b.st, *a.st))) return;
        }
        if ((code[p] & code[q] & 1) ? btSqrt(distance2) > radius[p] + radius[q]
                                    : !Touches(sweep[index[p]], sweep[index[q]], distance2))
            return;
        const std::uint32_t i = std::min(index[p], index[q]), j = std::max(index[p], index[q]);
        if (rows)
            touching[i * words + j / 64] |= std::uint64_t{1} << (j % 64);
        else
            touchingList.push_back(std::uint64_t{i} << 32 | j);
    };
    // Every member of `from` against the members of `to` that come after it by lo and begin
    // before it ends.
    auto sweepAgainst = [&](const std::vector<std::uint32_t>& from, const std::vector<std::uint32_t>& to) {
        size_t first = 0;
        for (std::uint32_t p : from) {
            while (first < to.size() && to[first] <= p) ++first;
            const btScalar hi = xHi[p];
            for (size_t t = first; t < to.size() && xLo[to[t]] <= hi; ++t) weigh(p, to[t]);
        }
    };
    for (size_t x = 0; x < kindCount; ++x)
        for (size_t y = x; y < kindCount; ++y) {
            const SweepKind& a = kinds[x];
            const SweepKind& b = kinds[y];
            if (!OwnsPair(a.code, b.code) || !(a.accept & b.tag) || !(b.accept & a.tag)) continue;
            sweepAgainst(a.members, b.members);
            if (x != y) sweepAgainst(b.members, a.members);
        }
    if (!rows) std::sort(touchingList.begin(), touchingList.end());
}

void PhysicsWorldImpl::ScanTriggerPairs(std::vector<ContactEvent>& entered, std::vector<ContactEvent>& stayed,
                                        std::vector<ContactEvent>& exited) {
    FindTriggerPairs();
    nextPairs.clear();
    size_t old = 0;
    // A pair that ends here: its exit, unless Bullet has just taken it over (a solid collider
    // went onto a body), where it goes on as Bullet's without a new enter.
    auto leave = [&](const TriggerPair& p) {
        if (Contact* taken = contacts.Find(p.key); taken && taken->seenStep == stepCount) {
            taken->fresh = false;
            taken->ignored = p.ignored;
            return;
        }
        if (!p.ignored) exited.push_back(MakeEvent(p, 2));
    };
    auto meet = [&](std::uint32_t i, std::uint32_t j) {
        const SweepEntry& ea = sweep[i];
        const SweepEntry& eb = sweep[j];
        const ContactKey key{ea.seq, eb.seq};
        while (old < triggerPairs.size() && triggerPairs[old].key < key) leave(triggerPairs[old++]);
        if (old < triggerPairs.size() && triggerPairs[old].key == key) {
            const TriggerPair& p = nextPairs.emplace_back(triggerPairs[old++]);
            if ((ea.hearsStay || eb.hearsStay) && !p.ignored) stayed.push_back(MakeEvent(p, 1));
            return;
        }
        ColliderState* a = ea.st;
        ColliderState* b = eb.st;
        TriggerPair p{key, a, b, false};
        // Bullet's until now (a solid collider came off a body): it goes on without an enter.
        if (Contact* known = contacts.Find(key)) {
            p.ignored = known->ignored;
            const bool announce = known->fresh && known->seenStep == stepCount;
            contacts.EraseAt(static_cast<size_t>(known - &contacts.At(0)));
            nextPairs.push_back(p);
            if (announce && !p.ignored) entered.push_back(MakeEvent(p, 0));
            return;
        }
        p.ignored = Ignores(*a, *b);
        nextPairs.push_back(p);
        if (!p.ignored) entered.push_back(MakeEvent(p, 0));
    };
    const size_t n = sweep.size();
    if (n <= kMaxRows) {
        for (size_t i = 0; i < n; ++i)
            for (size_t w = 0; w < words; ++w)
                for (std::uint64_t bits = touching[i * words + w]; bits; bits &= bits - 1)
                    meet(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(w * 64 + std::countr_zero(bits)));
    } else {
        for (std::uint64_t ij : touchingList)
            meet(static_cast<std::uint32_t>(ij >> 32), static_cast<std::uint32_t>(ij & 0xffffffffu));
    }
    while (old < triggerPairs.size()) leave(triggerPairs[old++]);
    triggerPairs.swap(nextPairs);
}

ContactEvent PhysicsWorldImpl::MakeEvent(const TriggerPair& p, int kind) const {
    ContactEvent e;
    e.kind = kind;
    e.key = p.key;
    e.trigger = true;
    e.a = p.a->collider;
    e.b = p.b->collider;
    e.rbA = p.a->attached ? p.a->attached->rb : nullptr;
    e.rbB = p.b->attached ? p.b->attached->rb : nullptr;
    return e;
}

}  // namespace purr::platform
