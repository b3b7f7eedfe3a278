/*
 * Flattens the node tree of a glTF model into a single vertex and index list in the engine's
 * left-handed space. LoadGltfMesh() parses the file, picks the root nodes and hands them to a
 * MeshBuilder, which walks the children depth first and appends triangle primitives with their
 * world transform baked in. AccessorReader decodes the raw buffer bytes for it. The first failure
 * travels back up as false with a message in the builder, and the half-filled mesh is then
 * discarded.
 */
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Reads element `index` of an accessor as up to four floats (or an index as a uint32).
class AccessorReader {
public:
    // Keeps a reference to the accessor and pointers into the model's buffer, so the model must
    // outlive the reader. The buffer view index has to be checked beforehand, as
    // MeshBuilder::Accessor() does. Call valid() before reading elements.
    AccessorReader(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
        : m_accessor(accessor) {
        const tinygltf::BufferView& view = model.bufferViews.at(size_t(accessor.bufferView));
        const tinygltf::Buffer& buffer = model.buffers.at(size_t(view.buffer));
        m_data = buffer.data.data() + view.byteOffset + accessor.byteOffset;
        // tinygltf reports a stride it cannot work out as -1; it is stored as 0, which valid()
        // rejects.
        int stride = accessor.ByteStride(view);
        m_stride = stride > 0 ? size_t(stride) : 0;
        m_end = buffer.data.data() + buffer.data.size();
    }
    bool valid() const {
        return m_stride > 0 &&
               m_data + m_stride * (m_accessor.count ? m_accessor.count - 1 : 0) < m_end;
    }
    size_t count() const { return m_accessor.count; }

    // Components the accessor lacks stay 0, so a two-component UV comes back as (u, v, 0, 0). The
    // index is not checked here; callers keep it below count().
    glm::vec4 Float(size_t index) const {
        glm::vec4 out(0.0f);
        int components = tinygltf::GetNumComponentsInType(uint32_t(m_accessor.type));
        const uint8_t* at = m_data + index * m_stride;
        for (int c = 0; c < components && c < 4; ++c) out[c] = Component(at, c);
        return out;
    }
    // Widens 8 and 16 bit indices to 32 bits, unscaled, unlike Float(). Other component types are
    // read as 32 bits.
    uint32_t Index(size_t index) const {
        const uint8_t* at = m_data + index * m_stride;
        switch (m_accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return Read<uint16_t>(at);
            default:
                return Read<uint32_t>(at);
        }
    }

private:
    // Copies the bytes instead of casting the pointer, since an address inside the byte buffer
    // need not be aligned for T.
    template <typename T>
    static T Read(const uint8_t* at) {
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }
    float Component(const uint8_t* at, int c) const {
        switch (m_accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return Read<float>(at + 4 * c);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Integer components are scaled to 0..1: a byte of 51 reads as 51 / 255 = 0.2.
                // Component types not handled here read as 0.
                return at[c] / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return Read<uint16_t>(at + 2 * c) / 65535.0f;
            default:
                return 0.0f;
        }
    }

    const tinygltf::Accessor& m_accessor;
    const uint8_t* m_data = nullptr;
    const uint8_t* m_end = nullptr;
    size_t m_stride = 0;
};

// A node gives either a full 16-value matrix, which wins here, or separate parts. The parts
// combine as translation * rotation * scale, so a point is scaled first and moved last; a missing
// part leaves the identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::dmat4 matrix = glm::make_mat4(node.matrix.data());
        return glm::mat4(matrix);
    }
    glm::mat4 result(1.0f);
    if (node.translation.size() == 3)
        result = glm::translate(result, glm::vec3(glm::make_vec3(node.translation.data())));
    if (node.rotation.size() == 4) {
        // glTF stores quaternions as x, y, z, w, while this glm constructor takes w first.
        glm::quat rotation(float(node.rotation[3]), float(node.rotation[0]),
                           float(node.rotation[1]), float(node.rotation[2]));
        result *= glm::mat4_cast(rotation);
    }
    if (node.scale.size() == 3)
        result = glm::scale(result, glm::vec3(glm::make_vec3(node.scale.data())));
    return result;
}

// Appends nodes to a mesh it does not own. After a false return error() holds the reason, and the
// mesh may already contain part of the model.
class MeshBuilder {
public:
    MeshBuilder(const tinygltf::Model& model, Mesh& mesh, std::string where)
        : m_model(model), m_mesh(mesh), m_where(std::move(where)) {}

    // Adds the node's own primitives, then its children with this node's world matrix as their
    // parent. The depth limit ends the recursion if the nodes form a cycle: roots start at 0,
    // depth 64 is still accepted and 65 fails.
    bool AddNode(int nodeIndex, const glm::mat4& parent, int depth) {
        if (nodeIndex < 0 || size_t(nodeIndex) >= m_model.nodes.size() || depth > 64)
            return Fail("node index " + std::to_string(nodeIndex) + " is invalid");
        const tinygltf::Node& node = m_model.nodes[size_t(nodeIndex)];
        glm::mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (size_t(node.mesh) >= m_model.meshes.size())
                return Fail("node mesh index is invalid");
            const tinygltf::Mesh& mesh = m_model.meshes[size_t(node.mesh)];
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                if (!AddPrimitive(mesh, p, world)) return false;
            }
        }
        for (int child : node.children) {
            if (!AddNode(child, world, depth + 1)) return false;
        }
        return true;
    }
    const std::string& error() const { return m_error; }

private:
    // Returns false so that callers can record the message and leave in one statement.
    bool Fail(const std::string& message) {
        m_error = m_where + ": " + message;
        return false;
    }

    bool AddPrimitive(const tinygltf::Mesh& mesh, size_t index, const glm::mat4& world) {
        const tinygltf::Primitive& primitive = mesh.primitives[index];
        std::string part = "mesh '" + mesh.name + "' primitive " + std::to_string(index);
        // A mode of -1 means the file named none, which glTF defines as triangles. Points, lines,
        // strips and fans are skipped without failing the model.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return true;
        auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return Fail(part + ": no POSITION attribute");
        const tinygltf::Accessor* positions = Accessor(position->second);
        if (!positions) return Fail(part + ": POSITION accessor is invalid");
        AccessorReader positionReader(m_model, *positions);
        if (!positionReader.valid()) return Fail(part + ": POSITION runs past its buffer");

        // Indices in the file count from the primitive's own first vertex; adding `base` moves
        // them to where those vertices land in the shared list.
        auto base = static_cast<uint32_t>(m_mesh.vertices.size());
        // glTF is right-handed, the world left-handed: mirror X (and, below, the winding).
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
        glm::mat4 placed = mirror * world;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the plain matrix would tilt them. It is built from `placed`, so normals are
        // mirrored too.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placed)));
        std::optional<AccessorReader> normals = Reader(primitive, "NORMAL");
        std::optional<AccessorReader> uvs = Reader(primitive, "TEXCOORD_0");
        for (size_t v = 0; v < positionReader.count(); ++v) {
            Vertex vertex;
            vertex.position =
                glm::vec3(placed * glm::vec4(glm::vec3(positionReader.Float(v)), 1.0f));
            if (normals && v < normals->count())
                vertex.normal = glm::normalize(normalMatrix * glm::vec3(normals->Float(v)));
            // glTF's v runs down the image, the mesh's up.
            if (uvs && v < uvs->count())
                vertex.uv = glm::vec2(uvs->Float(v)) * glm::vec2(1, -1) + glm::vec2(0, 1);
            m_mesh.vertices.push_back(vertex);
        }
        size_t firstIndex = m_mesh.indices.size();
        if (!AddIndices(primitive, part, base, static_cast<uint32_t>(positionReader.count())))
            return false;
        // Has to follow AddIndices(), because the faces are read from the indices just appended. A
        // NORMAL accessor that Reader() turned down ends up here as well.
        if (!normals) SmoothNormals(base, firstIndex);
        return true;
    }

    // A primitive without normals gets the area-weighted average of its faces' normals.
    void SmoothNormals(uint32_t firstVertex, size_t firstIndex) {
        for (size_t v = firstVertex; v < m_mesh.vertices.size(); ++v)
            m_mesh.vertices[v].normal = glm::vec3(0.0f);
        // Starting at `firstIndex` leaves the primitives added earlier untouched.
        for (size_t i = firstIndex; i + 2 < m_mesh.indices.size(); i += 3) {
            Vertex& a = m_mesh.vertices[m_mesh.indices[i]];
            Vertex& b = m_mesh.vertices[m_mesh.indices[i + 1]];
            Vertex& c = m_mesh.vertices[m_mesh.indices[i + 2]];
            // The cross product's length is twice the triangle's area, which gives the weighting.
            // Mirroring and turned winding cancel out: (0,0,0), (1,0,0), (0,1,0) in the file is
            // stored as (0,0,0), (0,1,0), (-1,0,0), and the product is still (0,0,1).
            glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += face;
            b.normal += face;
            c.normal += face;
        }
        for (size_t v = firstVertex; v < m_mesh.vertices.size(); ++v) {
            glm::vec3& normal = m_mesh.vertices[v].normal;
            float length = glm::length(normal);
            // A vertex with no triangle, or with degenerate ones alone, has a zero sum; it points
            // up rather than dividing by zero.
            normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
        }
    }

    // Without an index accessor, consecutive vertices form the triangles: with base 10 the first
    // is 10, 12, 11. In both branches one or two leftover entries at the end are dropped, so 7
    // entries give two triangles.
    bool AddIndices(const tinygltf::Primitive& primitive, const std::string& part, uint32_t base,
                    uint32_t vertexCount) {
        if (primitive.indices < 0) {
            for (uint32_t i = 0; i + 2 < vertexCount; i += 3)
                m_mesh.indices.insert(m_mesh.indices.end(), {base + i, base + i + 2, base + i + 1});
            return true;
        }
        const tinygltf::Accessor* indices = Accessor(primitive.indices);
        if (!indices) return Fail(part + ": indices accessor is invalid");
        AccessorReader reader(m_model, *indices);
        if (!reader.valid()) return Fail(part + ": indices run past their buffer");
        for (size_t i = 0; i + 2 < reader.count(); i += 3) {
            for (size_t k : {0, 2, 1}) {  // mirrored, so the winding turns
                uint32_t vertex = reader.Index(i + k);
                // Checked before `base` is added, as a larger index would reach outside this
                // primitive. With base 10 and 4 vertices, index 3 becomes 13 and index 4 fails.
                if (vertex >= vertexCount) return Fail(part + ": index out of range");
                m_mesh.indices.push_back(base + vertex);
            }
        }
        return true;
    }

    // Null for an index out of range and for an accessor with no buffer view, which leaves
    // AccessorReader nothing to read from.
    const tinygltf::Accessor* Accessor(int index) const {
        if (index < 0 || size_t(index) >= m_model.accessors.size()) return nullptr;
        const tinygltf::Accessor& accessor = m_model.accessors[size_t(index)];
        if (accessor.bufferView < 0 || size_t(accessor.bufferView) >= m_model.bufferViews.size())
            return nullptr;
        return &accessor;
    }
    // For optional attributes: absent and unusable data both give nullopt instead of failing the
    // model. POSITION goes through Accessor() directly because it must report an error.
    std::optional<AccessorReader> Reader(const tinygltf::Primitive& primitive,
                                         const char* name) const {
        auto found = primitive.attributes.find(name);
        if (found == primitive.attributes.end()) return std::nullopt;
        const tinygltf::Accessor* accessor = Accessor(found->second);
        if (!accessor) return std::nullopt;
        AccessorReader reader(m_model, *accessor);
        if (!reader.valid()) return std::nullopt;
        return reader;
    }

    const tinygltf::Model& m_model;
    Mesh& m_mesh;
    std::string m_where;
    std::string m_error;
};

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& file, const std::string& displayName) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    // The match is case-sensitive; any name not ending in ".glb" is parsed as JSON text.
    bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    bool loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file)
                         : loader.LoadASCIIFromFile(&model, &error, &warning, file);
    if (!loaded) {
        Log::Error("{}: cannot read the model: {}", displayName, error.empty() ? warning : error);
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    MeshBuilder builder(model, *mesh, displayName);
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A file that names no default scene has -1 here and gets its first one. An index past the
        // list leaves `roots` empty, which ends in the "no triangles" error below.
        size_t scene = model.defaultScene >= 0 ? size_t(model.defaultScene) : 0;
        if (scene < model.scenes.size()) roots = model.scenes[scene].nodes;
    } else {
        for (size_t n = 0; n < model.nodes.size(); ++n) roots.push_back(int(n));
    }
    for (int root : roots) {
        if (!builder.AddNode(root, glm::mat4(1.0f), 0)) {
            Log::Error(builder.error());
            return nullptr;
        }
    }
    if (mesh->indices.empty()) {
        Log::Error("{}: the model holds no triangles", displayName);
        return nullptr;
    }
    mesh->Changed();
    return mesh;
}

}  // namespace engine
