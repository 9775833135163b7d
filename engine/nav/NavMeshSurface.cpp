/*
 * Loads the navigation components' fields and tells the world's navigation system when they come
 * and go. Disabling does nothing when that system is not found. A surface is registered by
 * address, so it must be disabled before it is destroyed.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace Engine {

void NavMeshSurface::Load(FieldReader& fields) {
    fields.Read("size", size);
    fields.Read("center", center);
    fields.Read("agentRadius", agentRadius);
    fields.Read("agentHeight", agentHeight);
    fields.Read("agentMaxClimb", agentMaxClimb);
    fields.Read("cellSize", cellSize);
    fields.Read("cellHeight", cellHeight);
    fields.Read("tileSize", tileSize);
    fields.Read("rebuildInterval", rebuildInterval);
    // Runs after the reads, so a bad value is reported and replaced while loading goes on. A
    // radius of zero is accepted, a cell of zero is not.
    if (cellSize <= 0) {
        fields.Error("cellSize", "must be above 0; using 0.1");
        cellSize = 0.1f;
    }
    if (cellHeight <= 0) {
        fields.Error("cellHeight", "must be above 0; using 0.1");
        cellHeight = 0.1f;
    }
    if (agentRadius < 0) {
        fields.Error("agentRadius", "must not be negative; using 0.4");
        agentRadius = 0.4f;
    }
}

void NavMeshSurface::OnEnable() {
    gameObject().world().GetSystem<NavigationSystem>().AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
    if (auto* nav = gameObject().world().FindSystem<NavigationSystem>())
        nav->RemoveSurface(*this);
}

void NavMeshModifier::Load(FieldReader& fields) {
    fields.Read("ignoreFromBuild", ignoreFromBuild);
}

// Passes no pointer: the system looks for marks from each collider upwards when it next collects
// obstacles.
void NavMeshObstacle::OnEnable() {
    gameObject().world().GetSystem<NavigationSystem>().ObstacleMarksChanged();
}

void NavMeshObstacle::OnDisable() {
    if (auto* nav = gameObject().world().FindSystem<NavigationSystem>())
        nav->ObstacleMarksChanged();
}

}  // namespace Engine
