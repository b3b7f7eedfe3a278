#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class NavCrowd;
class NavMesh;

// The navigation mesh of its scene and the crowd its agents walk in; one per scene. When the
// scene loads (Awake) it loads `bakedFile` if that was baked from the scene's current geometry
// with these settings, and otherwise builds the mesh from the geometry, logging why. The crowd
// exists while the surface is enabled and grows as agents join.
class NavMeshSurface : public Component {
public:
    static void Reflect(TypeBuilder<NavMeshSurface>& type);

    float agentRadius = 0.5f;  // [m]
    float agentHeight = 2.0f;  // [m]
    float maxClimb = 0.4f;     // [m] highest step walked up
    float maxSlope = 45.0f;    // [degrees]
    float cellSize = 0.2f;     // [m] voxel size of the build
    // Under the content folder ("navmesh/GamePlay.navmesh"); empty: always build.
    std::string bakedFile;

    NavMeshSurface();
    ~NavMeshSurface() override;

    NavMeshBuildSettings settings() const;
    // Null when the scene has nothing walkable, or before Awake.
    NavMesh* navMesh() const { return m_mesh.get(); }
    NavCrowd* crowd() const { return m_crowd.get(); }
    bool loadedFromBakedFile() const { return m_loadedBaked; }
    // `bakedFile` resolved against the content folder.
    std::string bakedFilePath() const;

    // Builds from the scene's geometry now, replacing the mesh (agents join the new one). False
    // with `error` set when nothing walkable comes of it.
    bool Build(std::string& error);
    // Builds and writes `bakedFile`.
    bool Bake(std::string& error);
    // Doubles the crowd; its agents join the new one.
    void GrowCrowd();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadOrBuild();
    void ReplaceMesh(std::unique_ptr<NavMesh> mesh);
    void CreateCrowd(int capacity);

    std::unique_ptr<NavMesh> m_mesh;
    std::unique_ptr<NavCrowd> m_crowd;
    bool m_loadedBaked = false;
};

}  // namespace engine
